/*
 * Picks a job's patch file; arguments before the last are ignored.
 */
#include "ui/patch_file_choice.h"

#include "job/default_files.h"

std::string choosePatchFile(const std::vector<std::string>& arguments) {
    return arguments.size() >= 2 ? arguments.back() : kDefaultPatchFile;
}
