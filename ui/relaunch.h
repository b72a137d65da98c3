#pragma once

#include <string>
#include <vector>

// Restarting the dialog as administrator, with the player's arguments.

// Returns a command line that Windows splits back into exactly `arguments`, by the rules of
// CommandLineToArgvW and the C runtime.
std::string commandLineOf(const std::vector<std::string>& arguments);

// Starts this program again as administrator, with the same arguments (after its own name)
// and working folder. Returns true once the new one has started.
bool startAgainAsAdministrator();
