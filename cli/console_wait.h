#pragma once

// Started from Explorer, kesmora-patch.exe gets a console window of its own, which closes the
// moment the program ends: before anyone could read what it said. What the Windows entry
// (cli/main_windows.cpp) finds out about its console when the job is done:
struct ConsoleState {
    // The processes attached to the console, this one included (GetConsoleProcessList); 0 when
    // the process has no console.
    unsigned long attachedProcesses = 0;
    bool inputIsConsole = false;   // standard input reads that console
    bool outputIsConsole = false;  // standard output writes to it
};

// Whether to say so and wait for Enter before ending: only when the window is the program's
// own (no other process, a command prompt say, is attached to it) and the program reads and
// writes it. Never when standard input or output is redirected, or there is no console, so that
// scripts, pipes and tests are never held up.
bool waitsForEnterBeforeClosing(const ConsoleState& console);
