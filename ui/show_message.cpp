#include "ui/show_message.h"

#include <cstdarg>
#include <string>

#include "engine/report.h"
#include "ui/window_system.h"

namespace {

constexpr const char* kCaption = "Kesmora Patcher";
constexpr unsigned kOkWithInformationIcon = 0x40;  // MB_OK | MB_ICONINFORMATION

}  // namespace

WindowHandle g_hDialog = nullptr;

int showMessage(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = formatMessage(format, args);
    va_end(args);
    return windowSystem::messageBox(g_hDialog, text.c_str(), kCaption, kOkWithInformationIcon);
}
