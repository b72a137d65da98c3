#pragma once

#include <string>
#include <vector>

#include "engine/patch.h"
#include "files/text_stream.h"
#include "text/text_cursor.h"

// Reads one patch line at the cursor:
//
//   offset    up to 8 characters before a space, read as "%x" reads hexadecimal
//   count     a decimal integer after optional whitespace
//   one character, skipped
//   old bytes up to 2 x count + 1 characters before a space; the first 2 x count are used
//   new bytes the same, before the newline
//
// Returns null, sets `patch.offset` and `patch.size` and appends the old then the new bytes to
// `bytes`; the byte pointers are left to the caller, as `bytes` may move. On a malformed line
// returns the reason in words. The cursor stands where reading stopped, failed when the text
// ended first.
const char* readPatchLine(TextCursor& cursor, Patch& patch, std::vector<unsigned char>& bytes);

// The same from the stream's position; the stream then stands where reading stopped.
const char* readPatchLine(TextStream& stream, Patch& patch, std::vector<unsigned char>& bytes);

// Appends `patch` to `text` as a data file's patch line: the offset in 8 upper-case hexadecimal
// digits, the count in decimal, the old and the new bytes in upper-case hexadecimal, single
// spaces, and a newline.
void appendPatchLine(std::string& text, const Patch& patch);
