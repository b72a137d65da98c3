#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/section_name.h"
#include "files/text_stream.h"

// Section rules shared by the patch file and the custom offsets file.
//
// A header starts at any '['; its name runs to the next ']' and at most 9 characters of it
// are kept (past 9, one more character is read and dropped). Names compare exactly, case
// included, and the first matching header wins. A name that holds a character this platform
// has no bytes for (in a file with a byte-order mark: TextBytes) matches no name.

// Reads from the stream's position to the header named `section`. True: the stream stands
// at the start of the line after the header (or at the end of the file, failed, when that
// line has no newline). False: the file ended first, and the stream has failed.
bool findSection(TextStream& stream, const char* section);

// One section header as findSection reads it.
struct SectionHeader {
    std::string name;        // as findSection compares it: at most 9 characters, up to a NUL byte
    std::uint64_t position;  // of its '[', in bytes from the start of the file
    bool cut;                // the name went on past 9 characters, so only its first 9 count
    bool unwritable;         // the name holds a character without bytes here: it matches none
};

// Every header from the stream's position to the end of the file, in file order, with those
// whose names repeat an earlier one (findSection never reaches them). The stream has failed
// afterwards.
std::vector<SectionHeader> listHeaders(TextStream& stream);

// The names of the sections that findSection can find, reading from the stream's position to
// the end of the file: each header's name as findSection compares it (at most 9 characters,
// up to a NUL byte), in file order, each name once, but for names that match none. The stream
// has failed afterwards.
std::vector<std::string> listSections(TextStream& stream);

// Counts the lines of a section body from the stream's position up to the next '[' or the
// end of the file: a newline counts when the character before it, inside the body, is
// neither a newline nor a NUL byte. The stream then stands after the '[', or has failed at
// the end of the file.
std::int32_t countBodyLines(TextStream& stream);

// The same over the text from `body` to `end`.
std::int32_t countBodyLines(const char* body, const char* end);

// Counts the lines of the body of `section`, reading from the start of the file. Found: the
// count, with the stream cleared and back at the start. Missing: -1, with the stream failed at
// the end of the file.
std::int32_t countSectionLines(TextStream& stream, const char* section);
