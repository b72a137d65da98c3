#pragma once

#include <string>

#include "engine/report.h"

// Shows `text` in a message box owned by the main dialog, captioned "Kesmora Patcher", with an
// OK button and the information icon. Returns the box's result.
int showMessageText(const char* format, const std::string& text);

// The application's report function: the whole formatted message, in such a box.
inline constexpr ReportFunction& showMessage = reportTo<showMessageText>;

// Asks `question` in a message box owned by the main dialog, captioned "Kesmora Patcher", with
// Yes and No buttons and the question icon. True when the player answers Yes.
bool askYesNo(const std::string& question);
