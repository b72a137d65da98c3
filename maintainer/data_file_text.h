#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/whole_file.h"
#include "text/text_encoding.h"

// A data file's text as the readers see it before CR LF is joined (decoded if it has a
// byte-order mark), with its line starts, so findings can name lines.
class DataFileText {
public:
    // Takes the text of a file that readWholeFile opened.
    void load(const WholeFile& file);

    const std::string& bytes() const { return bytes_; }
    std::uint64_t size() const { return bytes_.size(); }
    const DecodedText& decoded() const { return decoded_; }
    // For a file without a byte-order mark that looks like UTF-16 (a NUL in nearly every
    // pair): 0 if the NUL comes first (big-endian), 1 if second (little-endian); else -1.
    int utf16NulByte() const { return utf16NulByte_; }

    // Returns the 1-based line that holds the byte at `position`. The end of the file belongs
    // to the last line.
    unsigned lineOf(std::uint64_t position) const;
    // True if only spaces and tabs precede `position` on its line.
    bool startsLine(std::uint64_t position) const;

    // One line of a range of the file: [begin, end), without its line feed.
    struct Line {
        std::uint64_t begin;
        std::uint64_t end;
        bool ended;  // by a line feed within the stretch
    };
    // The lines of [begin, end); the last one is cut at `end`.
    std::vector<Line> linesIn(std::uint64_t begin, std::uint64_t end) const;
    // A line's text as the readers see it: without a carriage return before its line feed.
    std::string textOf(const Line& line) const;

private:
    std::string bytes_;
    DecodedText decoded_;
    int utf16NulByte_ = -1;
    std::vector<std::uint64_t> lineStarts_;
};

// Returns `name` with each byte outside printable ASCII escaped (\n, \r, \t, \xNN), so a
// finding shows exactly which bytes a name holds.
std::string escapedName(const std::string& name);
