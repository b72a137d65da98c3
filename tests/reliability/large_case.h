#pragma once

#include <cstddef>
#include <string>

namespace testing_support {

// A game folder for a job of the size that shows timing: Kesmora.exe of `size` pseudo-random
// bytes, patchData.ini whose [US 1.02D] section holds `lines` patch lines spread over the whole
// file, and customOffsets.ini with that section empty. The built-in edits' sites hold what
// they verify.
struct LargeCase {
    std::string target;
    std::string result;  // what a job at 1024x768, world map as it is, makes of the target
};
LargeCase writeLargeCase(const std::string& folder, std::size_t size, int lines);

}  // namespace testing_support
