#include "ui/show_message.h"

#include "ui/window_system.h"

namespace {

constexpr const char* kCaption = "Kesmora Patcher";
constexpr unsigned kOkWithInformationIcon = 0x40;  // MB_OK | MB_ICONINFORMATION

}  // namespace

WindowHandle g_hDialog = nullptr;

int showMessageText(const char*, const std::string& text) {
    return windowSystem::messageBox(g_hDialog, text.c_str(), kCaption, kOkWithInformationIcon);
}
