#pragma once

#include <string>
#include <vector>

// The dialog started once more, as administrator, as the player started it.

// The command line that Windows splits back into `arguments`, word for word (by the rules of
// CommandLineToArgvW and of the C runtime): each argument quoted where it has to be.
std::string commandLineOf(const std::vector<std::string>& arguments);

// Starts this program again as administrator, with the arguments after its own name and the
// working folder that it has now. True once the new one has started.
bool startAgainAsAdministrator();
