#pragma once

#include <string>

#include "engine/report.h"

// Shows `text` in a message box owned by the main dialog, captioned "Kesmora Patcher", with
// OK and the information icon. Returns the box's result.
int showMessageText(const char* format, const std::string& text);

// The dialog's report function: shows the formatted message in such a box.
inline constexpr ReportFunction& showMessage = reportTo<showMessageText>;

// Asks `question` in a message box like showMessageText's, with Yes and No and the question
// icon. Returns true if the player answers Yes.
bool askYesNo(const std::string& question);
