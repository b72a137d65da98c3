#pragma once

// The Windows entry point's view of its console once the job is done. Started from Explorer,
// the program has a console window of its own, which closes when it exits.
struct ConsoleState {
    // Processes attached to the console, this one included (GetConsoleProcessList); 0 if
    // there is no console.
    unsigned long attachedProcesses = 0;
    bool inputIsConsole = false;   // standard input reads that console
    bool outputIsConsole = false;  // standard output writes to it
};

// True if the program should wait for Enter before exiting: only when the console is its own
// (no other process attached) and both standard input and output are that console. Scripts,
// pipes and tests are never held up.
bool waitsForEnterBeforeClosing(const ConsoleState& console);
