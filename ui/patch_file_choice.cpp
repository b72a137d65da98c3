#include "ui/patch_file_choice.h"

namespace {

constexpr const char* kDefaultPatchFile = "patchData.ini";

}  // namespace

std::string choosePatchFile(const std::vector<std::string>& arguments) {
    return arguments.size() >= 2 ? arguments.back() : kDefaultPatchFile;
}
