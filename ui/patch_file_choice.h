#pragma once

#include <string>
#include <vector>

// Returns the job's patch file: the last argument, unchanged, if there is one after the
// program's path; otherwise "patchData.ini" in the working folder.
std::string choosePatchFile(const std::vector<std::string>& arguments);
