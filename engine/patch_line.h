#pragma once

#include <vector>

#include "engine/patch.h"
#include "engine/text_cursor.h"
#include "engine/text_stream.h"

// Reads one patch line from the cursor's position:
//
//   offset    up to 8 characters before a space, read as "%x" reads hexadecimal
//   count     a decimal integer after optional whitespace
//   one character, skipped
//   old bytes up to 2 x count + 1 characters before a space; the first 2 x count are used
//   new bytes the same, before the newline
//
// On success sets `patch.offset` and `patch.size`, appends the old and then the new bytes to
// `bytes` (the record's byte pointers are left to the caller, since `bytes` may move) and
// returns null. On a malformed line returns the reason, in words, and reads no further. The
// cursor stands where reading stopped, failed when the text ended first.
//
// `onOneLine`, when given, tells whether the patch was read from exactly one line: to its
// newline, with no other newline and no '[' on the way.
const char* readPatchLine(TextCursor& cursor, Patch& patch, std::vector<unsigned char>& bytes,
                          bool* onOneLine = nullptr);

// The same from the stream's position; the stream then stands where reading stopped.
const char* readPatchLine(TextStream& stream, Patch& patch, std::vector<unsigned char>& bytes);
