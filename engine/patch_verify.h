#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "engine/patch.h"

// Where a verify pass reads: `size` bytes at `offset` into `into`. False when fewer bytes are
// there (the offset lies at or near the end, or beyond it).
using ByteReader = std::function<bool(std::uint64_t offset, unsigned char* into, std::size_t size)>;

// The verify pass's comparison, whatever holds the bytes: each patch's old bytes, in list
// order, against what is found at its offset. A patch that reaches past the end does not
// match; one of no bytes always does. The index of the first patch that does not match, or
// -1 when they all do.
//
// `view(offset, size)` gives the bytes found there, valid until its next call, or null when
// fewer are there.
template <typename View>
std::int32_t firstMismatchIn(const Patch* patches, std::int32_t count, View&& view) {
    for (std::int32_t i = 0; i < count; ++i) {
        const Patch& patch = patches[i];
        if (patch.size <= 0) continue;
        const std::size_t size = static_cast<std::size_t>(patch.size);
        const unsigned char* found = view(static_cast<std::uint64_t>(patch.offset), size);
        if (!found || std::memcmp(found, patch.oldBytes, size) != 0) return i;
    }
    return -1;
}

// The same where `read` copies the bytes found.
std::int32_t firstMismatch(const Patch* patches, std::int32_t count, const ByteReader& read);

// A patch that did not match, by its index: "Patch %i: patch did not match data from file",
// numbered from 1.
void reportMismatch(ReportFn report, std::int32_t failingPatch);

// A main patch that could not be applied: the patch that did not match, when one did not
// (`failingPatch` from 0, or -1), then "Failed to apply patch".
void reportMainPatchFailed(ReportFn report, std::int32_t failingPatch);
