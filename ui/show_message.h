#pragma once

#include <string>

#include "engine/report.h"

// Shows `text` in a message box owned by the main dialog, captioned "Kesmora Patcher", with an
// OK button and the information icon. Returns the box's result.
int showMessageText(const std::string& text);

// The application's report function (a ReportFn): the whole message, formatted from the
// format's translation as formatText's, in such a box.
int showMessage(const char* format, ...) KESMORA_PRINTF_FORMAT;

// The dialog's reporter: every message of a job, success or failure, in such a box.
class MessageBoxes final : public Reporter {
public:
    int say(Kind, const std::string& text) override { return showMessageText(text); }
};

// Asks `question` in a message box like showMessageText's, with Yes and No and the question
// icon. Returns true if the player answers Yes.
bool askYesNo(const std::string& question);
