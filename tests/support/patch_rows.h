#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/patch_list.h"
#include "job/edit_table.h"

namespace testing_support {

// A patch as a table row: its offset, old bytes and new bytes (as many of each).
struct PatchRow {
    std::uint32_t offset;
    std::string oldBytes;
    std::string newBytes;
};

// The rows as a patch list, in row order.
PatchList patchListOf(const std::vector<PatchRow>& rows);

// The eight edit records at `offsets`, each of `size` bytes that read `bytes` (old and new alike).
EditRecords editsAt(const std::vector<std::uint32_t>& offsets, const std::string& bytes);

}  // namespace testing_support
