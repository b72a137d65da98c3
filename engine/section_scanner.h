#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/section_name.h"
#include "files/text_stream.h"

// Section rules of both data files. A header starts at any '['; its name runs to the next ']',
// of which at most 9 bytes are kept (past 9, one more is read and dropped). Names compare
// exactly, case included; the first match wins. A name holding a character without bytes on
// this platform (TextBytes) matches none.

// Reads from the stream's position to the header named `section`. True: the stream stands at
// the start of the next line (or failed at the end, when there is none). False: the file ended
// first, and the stream has failed.
bool findSection(TextStream& stream, const char* section);

// One section header as findSection reads it.
struct SectionHeader {
    std::string name;        // as findSection compares it: at most 9 bytes, up to a NUL
    std::uint64_t position;  // of its '[', in bytes from the start of the file
    bool cut;                // the name went on past 9 bytes
    bool unwritable;         // the name holds a character without bytes here: it matches none
};

// Every header from the stream's position to the end, in file order, repeated names included.
// The stream has failed afterwards.
std::vector<SectionHeader> listHeaders(TextStream& stream);

// The names that findSection can find from the stream's position, as it compares them, in file
// order and each once. The stream has failed afterwards.
std::vector<std::string> listSections(TextStream& stream);

// Counts the lines of a section body from the stream's position to the next '[' or the end: a
// newline counts when the character before it in the body is neither a newline nor a NUL. The
// stream then stands after the '[', or has failed at the end.
std::int32_t countBodyLines(TextStream& stream);

// The same over the text from `body` to `end`.
std::int32_t countBodyLines(const char* body, const char* end);

// Counts the lines of the body of `section`, reading from the stream's position. Found: the
// count, with the stream cleared and back at the start. Missing: -1, the stream failed at the
// end.
std::int32_t countSectionLines(TextStream& stream, const char* section);
