/*
 * Shows the program's messages and questions in boxes owned by the main dialog, whose handle lives
 * here.
 */
#include "ui/show_message.h"

#include <cstdarg>

#include "job/follow_up/failure_messages.h"
#include "lang/translation.h"
#include "ui/window_system.h"

WindowHandle g_hDialog = nullptr;

int showMessageText(const std::string& text) {
    return windowSystem::messageBox(g_hDialog, text.c_str(), msg::kDialogName,
                                    windowSystem::kOkButton | windowSystem::kInformationIcon);
}

int showMessage(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // The format is translated before the arguments go in, so a translation must accept the same
    // arguments.
    const std::string text = formatMessage(translated(format), args);
    va_end(args);
    return showMessageText(text);
}

bool askYesNo(const std::string& question) {
    // Any result other than Yes counts as No.
    return windowSystem::messageBox(g_hDialog, question.c_str(), msg::kDialogName,
                                    windowSystem::kYesNoButtons | windowSystem::kQuestionIcon) ==
           windowSystem::kAnsweredYes;
}
