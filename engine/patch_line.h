#pragma once

#include <string>
#include <vector>

#include "engine/patch.h"
#include "files/text_stream.h"
#include "text/text_cursor.h"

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

// Reads a patch line written the way the data files write it, "OFFSET COUNT OLD NEW" and its
// newline: an offset of 1 to 8 hexadecimal digits, a count of 1 to 9 decimal digits, byte
// texts of exactly 2 x count hexadecimal digits, one space between the fields. Such a line
// reads exactly as readPatchLine reads it, on one line; this only reads it faster. False, with
// the cursor and `bytes` untouched, for a line of any other form, which is then readPatchLine's.
bool readPlainPatchLine(TextCursor& cursor, Patch& patch, std::vector<unsigned char>& bytes);

// The same from the stream's position; the stream then stands where reading stopped.
const char* readPatchLine(TextStream& stream, Patch& patch, std::vector<unsigned char>& bytes);

// Appends `patch` to `text` as the data files write a patch line and readPlainPatchLine reads
// it: the offset as 8 upper-case hexadecimal digits, the byte count in decimal, the old and then
// the new bytes as two upper-case hexadecimal digits each, one space between the fields, and a
// newline.
void appendPatchLine(std::string& text, const Patch& patch);
