#pragma once

#include <cstdint>
#include <vector>

// One patch line to be: `size` bytes at `offset`.
struct PlannedLine {
    std::uint32_t offset;
    std::uint32_t size;
};

// Covers the changed bytes (their offsets, ascending) with patch lines of at most `maxBytes`
// bytes each, in as few lines as can be. A line starts and ends at a changed byte; it takes in
// the unchanged bytes of a gap only where that makes fewer lines, and where it does not it
// ends at the end of a run of changes rather than splitting the next run.
std::vector<PlannedLine> planPatchLines(const std::vector<std::uint32_t>& changed,
                                        std::uint32_t maxBytes);
