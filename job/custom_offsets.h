#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/patch.h"
#include "files/text_stream.h"

// Moves edit records by the custom offsets file: each non-empty line of the section's body,
// in order, gives the offset of the next record in its first 8 characters (hexadecimal, read
// as "%x" reads; the rest of the line is a remark). Records beyond the lines keep their
// offsets, as does a record whose field holds no hexadecimal number.
//
// True when the section was read, also when it is empty. False, after reporting and with no
// record changed, when the file cannot be opened or read, the section is missing, or it has
// more lines than `maxCount`.
bool readCustomOffsets(Patch* records, const char* fileName, const char* section,
                       std::int32_t maxCount, ReportFn report);

// The same from the custom offsets file read already (TextStream::open), from its start: a
// file that several jobs or checks read is read once. A stream that did not open is reported
// by the path it was given.
bool readCustomOffsets(Patch* records, TextStream& file, const char* section, std::int32_t maxCount,
                       ReportFn report);

// An offset line's offset field: its first characters, this many.
inline constexpr std::size_t kOffsetFieldWidth = 8;

// The next line of a section body that the line count counts (it ends in a newline and its
// last character is neither a newline nor a NUL), without its newline; the stream then stands
// at the start of the following line. False when the file ends first.
bool readOffsetLine(TextStream& stream, std::string& line);

// The offset that an offset line gives: its offset field read as "%x" reads. False, with
// `offset` untouched, when the field holds no hexadecimal number.
bool parseOffsetLine(const std::string& line, std::uint32_t& offset);
