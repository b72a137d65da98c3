#include "maintainer/data_file_text.h"

#include <algorithm>
#include <cstdio>

namespace {

// Returns 0 or 1 if that byte of each pair is NUL in at least 9 pairs in 10 and the other
// byte almost never is, else -1. A single-byte data file rarely holds a NUL at all.
int nulByteOfEachPair(const std::string& bytes) {
    const std::size_t pairs = bytes.size() / 2;
    if (pairs == 0) return -1;
    std::size_t nul[2] = {0, 0};
    for (std::size_t k = 0; k < 2 * pairs; ++k) {
        if (bytes[k] == '\0') ++nul[k % 2];
    }
    for (int which = 0; which < 2; ++which) {
        // With 20 pairs, 18 NULs on one side are enough, and the other side may have 1 but not 2.
        if (10 * nul[which] >= 9 * pairs && 10 * nul[1 - which] < pairs) return which;
    }
    return -1;
}

}  // namespace

void DataFileText::load(const WholeFile& file) {
    bytes_.assign(file.bytes.get(), file.size);
    std::string decoded;
    decoded_ = decodeDataFile(bytes_, decoded);
    if (decoded_.encoding != TextEncoding::singleBytes) bytes_.swap(decoded);
    utf16NulByte_ = decoded_.encoding == TextEncoding::singleBytes ? nulByteOfEachPair(bytes_) : -1;

    lineStarts_.assign(1, 0);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (bytes_[i] == '\n' && i + 1 < bytes_.size()) lineStarts_.push_back(i + 1);
    }
}

unsigned DataFileText::lineOf(std::uint64_t position) const {
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position);
    return static_cast<unsigned>(after - lineStarts_.begin());
}

// `position` may be at most size(), since the byte before it is read.
bool DataFileText::startsLine(std::uint64_t position) const {
    while (position > 0) {
        const char c = bytes_[position - 1];
        if (c == '\n') return true;
        if (c != ' ' && c != '\t') return false;
        --position;
    }
    return true;
}

std::vector<DataFileText::Line> DataFileText::linesIn(std::uint64_t begin,
                                                      std::uint64_t end) const {
    std::vector<Line> lines;
    end = std::min<std::uint64_t>(end, bytes_.size());
    while (begin < end) {
        const std::size_t feed = bytes_.find('\n', begin);
        // A line feed at or past `end` does not count, so the line is cut there and marked as not
        // ended. A stretch that stops just after a line feed gets no empty line behind it.
        if (feed == std::string::npos || feed >= end) {
            lines.push_back(Line{begin, end, false});
            break;
        }
        lines.push_back(Line{begin, feed, true});
        begin = feed + 1;
    }
    return lines;
}

std::string DataFileText::textOf(const Line& line) const {
    std::uint64_t end = line.end;
    if (line.ended && end > line.begin && bytes_[end - 1] == '\r') --end;
    return bytes_.substr(line.begin, end - line.begin);
}

std::string escapedName(const std::string& name) {
    std::string text;
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\t') {
            text += "\\t";
        } else {
            // Holds the backslash, the x, two digits and the closing NUL.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            text += escape;
        }
    }
    return text;
}
