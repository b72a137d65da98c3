#pragma once

#include <string>
#include <vector>

#include "engine/patch.h"
#include "engine/text_stream.h"

// Reads one patch line from the stream's position:
//
//   offset    up to 8 characters before a space, read as "%x" reads hexadecimal
//   count     a decimal integer after optional whitespace
//   one character, skipped
//   old bytes up to 2 x count + 1 characters before a space; the first 2 x count are used
//   new bytes the same, before the newline
//
// On success sets `patch.offset` and `patch.size`, appends the old and then the new bytes to
// `bytes` (the record's byte pointers are left to the caller, since `bytes` may move) and
// returns null. On a malformed line returns the reason, in words, and reads no further.
// `scratch` is reused between calls to spare allocations; its content is not kept.
const char* readPatchLine(TextStream& stream, Patch& patch, std::vector<unsigned char>& bytes,
                          std::string& scratch);
