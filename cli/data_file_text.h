#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A data file's bytes as they are on disk, and where its lines start: the readers report
// positions, and findings name lines.
class DataFileText {
public:
    // False when the file cannot be opened or read.
    bool load(const std::string& path);

    const std::string& bytes() const { return bytes_; }
    std::uint64_t size() const { return bytes_.size(); }

    // The line, counted from 1, that holds the byte at `position`; the end of the file belongs
    // to the last line.
    unsigned lineOf(std::uint64_t position) const;
    // Whether nothing but spaces and tabs stands before `position` on its line.
    bool startsLine(std::uint64_t position) const;

    // One line of a stretch of the file: [begin, end) without its line feed.
    struct Line {
        std::uint64_t begin;
        std::uint64_t end;
        bool ended;  // by a line feed within the stretch
    };
    // The lines of [begin, end), the last one cut at `end`.
    std::vector<Line> linesIn(std::uint64_t begin, std::uint64_t end) const;
    // A line's text as the readers see it: a carriage return before its line feed dropped.
    std::string textOf(const Line& line) const;

private:
    std::string bytes_;
    std::vector<std::uint64_t> lineStarts_;
};

// `name` with every byte outside printable ASCII written as an escape (\n, \r, \t, \xNN), so
// that a finding shows exactly which bytes a name holds.
std::string escapedName(const std::string& name);
