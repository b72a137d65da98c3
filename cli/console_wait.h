#pragma once

// What the Windows entry finds out about its console when the job is done. Started from
// Explorer, the program has a console window of its own, which closes as it ends.
struct ConsoleState {
    // The processes attached to the console, this one included (GetConsoleProcessList); 0 when
    // the process has no console.
    unsigned long attachedProcesses = 0;
    bool inputIsConsole = false;   // standard input reads that console
    bool outputIsConsole = false;  // standard output writes to it
};

// Whether to wait for Enter before ending: only when the console is the program's own (no
// other process is attached) and standard input and output are that console, so that scripts,
// pipes and tests are never held up.
bool waitsForEnterBeforeClosing(const ConsoleState& console);
