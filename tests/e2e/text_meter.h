#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "text_probe.h"

// Measures the texts of another process's controls inside that process, where their fonts are:
// loads text_probe.dll there and runs its measureControlText on a thread of that process.
class TextMeter {
public:
    // Loads `probeDll` (a Windows path) into the process `processId`; see loaded().
    TextMeter(DWORD processId, const std::string& probeDll);
    ~TextMeter();
    TextMeter(const TextMeter&) = delete;
    TextMeter& operator=(const TextMeter&) = delete;

    bool loaded() const { return measure_ != nullptr; }
    // `control`'s text measured as `format` and `wrapWidth` say (see TextProbe), or nullopt
    // when the probe could not run.
    std::optional<TextProbe> measure(HWND control, UINT format, LONG wrapWidth = 0) const;

private:
    // Runs `function` on a new thread of the process with `argument`; false unless it returned
    // 0 in time.
    bool runThere(const void* function, void* argument) const;

    HANDLE process_ = nullptr;
    // The process's memory that holds the DLL's path, then each TextProbe.
    void* remote_ = nullptr;
    const void* measure_ = nullptr;
};
