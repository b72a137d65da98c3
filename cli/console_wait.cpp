/*
 * Answers from the given state alone; zero attached processes also means no waiting.
 */
#include "cli/console_wait.h"

bool waitsForEnterBeforeClosing(const ConsoleState& console) {
    return console.attachedProcesses == 1 && console.inputIsConsole && console.outputIsConsole;
}
