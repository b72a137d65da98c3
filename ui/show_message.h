#pragma once

// The application's report function: the whole formatted message in a message box owned by
// the main dialog, captioned "Kesmora Patcher", with an OK button and the information icon.
// Returns the box's result.
int showMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
