#pragma once

#include <cstdint>
#include <vector>

// One patch line to be: `size` bytes at `offset`.
struct PlannedLine {
    std::uint32_t offset;
    std::uint32_t size;
};

// Covers the changed offsets (ascending) with as few lines of at most `maxBytes` bytes as can
// be. A line starts and ends at a changed byte and takes in an unchanged gap only where that
// saves a line; else it ends at the end of a run of changes rather than split the next.
std::vector<PlannedLine> planPatchLines(const std::vector<std::uint32_t>& changed,
                                        std::uint32_t maxBytes);
