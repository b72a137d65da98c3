#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/patch.h"
#include "engine/report.h"

// Where a verify pass reads: `size` bytes at `offset` into `into`. False when fewer are there.
using ByteReader = std::function<bool(std::uint64_t offset, unsigned char* into, std::size_t size)>;

// The index of the first patch, in list order, whose old bytes are not found at its offset,
// or -1 when all match. A patch that reaches past the end does not match; one of no bytes
// always does.
std::int32_t firstMismatch(const Patch* patches, std::int32_t count, const ByteReader& read);

// Reports that patch `failingPatch` (from 0) did not match (msg::kMismatch, from 1).
void reportMismatch(Reporter& report, std::int32_t failingPatch);

// Reports a main patch that could not be applied: the patch that did not match, unless
// `failingPatch` is -1, then msg::kApplyFailed.
void reportMainPatchFailed(Reporter& report, std::int32_t failingPatch);
