#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/patch.h"
#include "engine/report.h"
#include "files/text_stream.h"

// Moves edit records by the custom offsets file: each non-empty line of the section's body
// gives the next record's offset in its first 8 characters (read as "%x"; the rest is a
// remark). Records beyond the lines, or whose field holds no number, keep their offsets.
// `file` is opened already (TextStream::open) and read from its start. Returns true when the
// section was read, even empty. Returns false, after reporting and with no record changed,
// when the file did not open or failed to read, the section is missing, or it has more lines
// than `maxCount`.
bool readCustomOffsets(Patch* records, TextStream& file, const char* section, std::int32_t maxCount,
                       Reporter& report);

// An offset line's offset field: its first characters, this many.
inline constexpr std::size_t kOffsetFieldWidth = 8;

// Sets `line` to the next line that countBodyLines counts (ended by a newline, not empty, not
// ending in a NUL), without its newline. Returns false when the file ends first.
bool readOffsetLine(TextStream& stream, std::string& line);

// The offset that an offset line's field gives, read as "%x". Returns false, with `offset`
// untouched, when the field holds no hexadecimal number.
bool parseOffsetLine(const std::string& line, std::uint32_t& offset);
