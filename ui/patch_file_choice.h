#pragma once

#include <string>
#include <vector>

// The patch file of a job: the last command-line argument when there is one besides the
// program's own path (the first), unchanged; otherwise "patchData.ini" in the working folder.
std::string choosePatchFile(const std::vector<std::string>& arguments);
