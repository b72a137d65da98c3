#pragma once

#include <cstdint>
#include <string>

#include "job/edition.h"
#include "job/selections.h"

// What the command line asks for.
struct CliOptions {
    std::string exeName = "Kesmora.exe";
    std::string patchFile = "patchData.ini";
    std::string offsetsFile = "customOffsets.ini";
    std::int32_t resolution = 2;  // as Selections: 0 640x480 ... 4 1600x1200
    EditionChoice edition;
    bool slowWorldMap = false;
    std::int32_t worldMapValue = kDefaultWorldMapValue;
    bool dryRun = false;
    bool listEditions = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// Reads the arguments (argv[0] is the program). False on a usage error, with `error` saying
// what is wrong in one line. An option given twice takes its last value.
bool parseCliOptions(int argc, const char* const* argv, CliOptions& options, std::string& error);

// "640x480" (or with a capital X) to 0, ... "1600x1200" to 4; -1 for anything else.
std::int32_t parseResolution(const std::string& text);
