/*
 * Shows texts and yes-or-no questions in message boxes that share one caption and one owner.
 */
#include "ui/show_message.h"

#include "ui/window_system.h"

namespace {

constexpr const char* kCaption = "Kesmora Patcher";
constexpr unsigned kOkWithInformationIcon = 0x40;  // MB_OK | MB_ICONINFORMATION
constexpr unsigned kYesNoWithQuestionIcon = 0x24;  // MB_YESNO | MB_ICONQUESTION
constexpr int kYes = 6;                            // IDYES

}  // namespace

WindowHandle g_hDialog = nullptr;

// The format is ignored, since the box needs only the finished text.
int showMessageText(const char*, const std::string& text) {
    return windowSystem::messageBox(g_hDialog, text.c_str(), kCaption, kOkWithInformationIcon);
}

// Any result but IDYES counts as No, a failed box's 0 included.
bool askYesNo(const std::string& question) {
    return windowSystem::messageBox(g_hDialog, question.c_str(), kCaption,
                                    kYesNoWithQuestionIcon) == kYes;
}
