/*
 * Each setting passes through one helper, which opens or creates its key under HKEY_CURRENT_USER,
 * writes a single value and closes the key.
 */
#include "wine_display.h"

namespace {

// Windows 10's value; Wine only looks at whether there is one.
constexpr DWORD kDpiScalingVersion = 0x1018;

void setValue(const char* keyName, const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        // No key was opened, so there is none to close; callers are not told.
        return;
    }
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

}  // namespace

void letWineDrawWindowFrames() {
    // REG_SZ sizes count the terminating zero: "N" takes 2 bytes.
    setValue("Software\\Wine\\X11 Driver", "Decorated", REG_SZ, "N", 2);
}

void setScreenDpi(DWORD dpi) {
    setValue("Control Panel\\Desktop", "LogPixels", REG_DWORD, &dpi, sizeof dpi);
    setValue("Control Panel\\Desktop", "DpiScalingVer", REG_DWORD, &kDpiScalingVersion,
             sizeof kDpiScalingVersion);
}
