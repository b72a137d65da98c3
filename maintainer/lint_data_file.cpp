#include "maintainer/lint_data_file.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/report.h"
#include "files/text_stream.h"
#include "maintainer/maintainer_messages.h"

namespace {

// Sets `name` to the header's name as written, from its '[' to the first ']' on its line.
// Returns false if the line has no ']'.
bool writtenName(const DataFile& file, const SectionHeader& header, std::string& name) {
    const std::string& bytes = file.text.bytes();
    const std::size_t begin = header.position + 1;
    // Stopping at a line end too keeps a ']' on a later line from closing this name. With '[' at
    // 10 in "[ab]", begin is 11, close is 13 and the name has 2 bytes.
    const std::size_t close = bytes.find_first_of("]\n", begin);
    if (close == std::string::npos || bytes[close] != ']') return false;
    name = bytes.substr(begin, close - begin);
    return true;
}

// The cast matters where char is signed: a byte such as 0xE9 would be negative there and never
// reach 0x80.
bool holdsNonAscii(const std::string& name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

// Works from two lists that need not agree: the '[' that the header scan lists and the '[' where
// counting a body stopped. Comparing their positions tells a header that merely stands mid-line
// from one that also cuts a section short.
void lintHeaders(const DataFile& file, Findings& findings) {
    std::map<std::uint64_t, const SectionBody*> cutAt;  // '[' positions that end a body
    for (const SectionBody& section : file.sections) {
        if (section.endsAtBracket) cutAt[section.end] = &section;
    }
    // A '[' with no ']' before the end of the file is no header, but still ends a body.
    for (const auto& cut : cutAt) {
        // A '[' that ended a body but is in no listed header.
        const bool header =
            std::any_of(file.headers.begin(), file.headers.end(),
                        [&cut](const SectionHeader& h) { return h.position == cut.first; });
        if (header) continue;
        findings.warning(
            file.text.lineOf(cut.first),
            formatText(maintainerMsg::kBracketEndsFile, escapedName(cut.second->name).c_str()));
    }
    // Keyed by the name as the scanner keeps it, which may be cut, since that is the name a search
    // compares.
    std::map<std::string, const SectionHeader*> first;
    for (const SectionHeader& header : file.headers) {
        const unsigned line = file.text.lineOf(header.position);
        const std::string name = escapedName(header.name);
        std::string written;
        const bool closed = writtenName(file, header, written);
        // Without a ']' there is no written name to show, so this case comes before the one for a
        // cut name.
        if (!closed) {
            findings.warning(line, formatText(maintainerMsg::kNameUnclosed, name.c_str()));
        } else if (header.cut) {
            findings.warning(line, formatText(maintainerMsg::kNameTooLong,
                                              escapedName(written).c_str(), name.c_str()));
        }
        if (header.unwritable) {
            findings.warning(line, formatText(maintainerMsg::kUnwritableName, name.c_str(),
                                              maintainerMsg::kSystemText));
        } else if (holdsNonAscii(header.name)) {
            findings.warning(line, formatText(maintainerMsg::kNonAsciiName, name.c_str()));
        }
        if (!file.text.startsLine(header.position)) {
            const auto cut = cutAt.find(header.position);
            findings.warning(line,
                             cut == cutAt.end()
                                 ? formatText(maintainerMsg::kBracketMidLine, name.c_str())
                                 : formatText(maintainerMsg::kBracketCutsSection, name.c_str(),
                                              escapedName(cut->second->name).c_str()));
        }
        // A name that matches nothing is never reached and hides no other header.
        if (header.name.empty() || header.unwritable) continue;
        // emplace leaves an existing entry alone, so the map keeps the first header of a name and
        // each later one is reported against that one.
        const auto earlier = first.emplace(header.name, &header);
        if (earlier.second) continue;
        const SectionHeader& reached = *earlier.first->second;
        std::string reachedName;
        // Kept names can be equal though the written ones differ past the cut. Only two closed
        // headers with equal written names get the message for a repeated name.
        const bool sameName =
            closed && writtenName(file, reached, reachedName) && reachedName == written;
        findings.warning(
            line, formatText(sameName ? maintainerMsg::kSameName : maintainerMsg::kSameFirstNine,
                             name.c_str(), file.text.lineOf(reached.position)));
    }
}

// Warns of a section's last line when the file ends in it without a line end: the job's
// count never counts it.
void lintUnendedLastLine(const DataFile& file, const SectionBody& section, Findings& findings) {
    // A body that stops at a '[' is not ended by the end of the file, so this rule does not
    // concern it.
    if (section.endsAtBracket) return;
    const std::vector<DataFileText::Line> lines = file.text.linesIn(section.start, section.end);
    if (lines.empty() || lines.back().ended) return;
    const std::string text = file.text.textOf(lines.back());
    // Nothing is lost when the unended line holds only spaces and tabs.
    if (text.find_first_not_of(" \t") == std::string::npos) return;
    findings.warning(file.text.lineOf(lines.back().begin), maintainerMsg::kLastLineUnended);
}

// Positions only grow, so remembering the last reported line is enough to warn once per line. The
// start value 0 matches no line, as lines count from 1.
void lintCarriageReturns(const DataFile& file, Findings& findings) {
    const std::string& bytes = file.text.bytes();
    unsigned reported = 0;
    for (std::size_t cr = bytes.find('\r'); cr != std::string::npos;
         cr = bytes.find('\r', cr + 1)) {
        // A carriage return as the file's very last byte has no line feed after it and counts as
        // lone.
        if (cr + 1 < bytes.size() && bytes[cr + 1] == '\n') continue;
        const unsigned line = file.text.lineOf(cr);
        if (line == reported) continue;
        findings.warning(line, maintainerMsg::kLoneCarriageReturn);
        reported = line;
    }
}

}  // namespace

std::string readDataFile(const std::string& path, DataFile& file) {
    file.path = path;
    file.stream = std::make_unique<TextStream>();
    TextStream& stream = *file.stream;
    // Read once for both views of the file.
    WholeFile whole;
    const bool opened = readWholeFile(path.c_str(), whole);
    if (opened) file.text.load(whole);
    stream.open(path.c_str(), opened, std::move(whole));
    const IoStatus& status = stream.readStatus();
    if (!opened) return formatText(maintainerMsg::kCannotOpen, status.reason().c_str());
    if (!status.ok()) return formatText(maintainerMsg::kCannotRead, status.reason().c_str());
    file.headers = listHeaders(stream);
    std::set<std::string> names;
    for (const SectionHeader& header : file.headers) {
        // A name holding a line end comes from a '[' without ']' on its line. No job can
        // choose it; lintSectionRules reports it.
        if (header.name.empty() || header.name.find('\n') != std::string::npos ||
            header.unwritable || !names.insert(header.name).second) {
            continue;
        }
        // The body where the job's own search and count put it.
        SectionBody section{header.name, header.position, 0, 0, false, 0};
        findSectionOf(file, section);
        section.start = stream.position();
        section.lineCount = countBodyLines(stream);
        section.endsAtBracket = !stream.failed();
        section.end = section.endsAtBracket ? stream.position() - 1 : file.text.size();
        file.sections.push_back(section);
    }
    return std::string();
}

TextStream* findSectionOf(const DataFile& file, const SectionBody& section) {
    TextStream& stream = *file.stream;
    // A count that ran to the end of the file leaves the stream failed; that state has to go
    // before the stream can be searched again from the start.
    stream.clear();
    stream.rewind();
    return findSection(stream, section.name.c_str()) ? &stream : nullptr;
}

bool lintEncoding(const DataFile& file, Findings& findings) {
    const DecodedText& decoded = file.text.decoded();
    const char* encoding = decoded.encoding == TextEncoding::utf8WithMark ? maintainerMsg::kUtf8
                           : decoded.encoding == TextEncoding::utf16LE    ? maintainerMsg::kUtf16LE
                           : decoded.encoding == TextEncoding::utf16BE    ? maintainerMsg::kUtf16BE
                                                                          : nullptr;
    if (encoding) {
        findings.note(
            0, formatText(maintainerMsg::kReadWithMark, encoding, maintainerMsg::kSystemText));
    }
    if (decoded.oddByteCount) {
        findings.warning(file.text.lineOf(file.text.size() - 1), maintainerMsg::kOddByteCount);
    }
    const int nulByte = file.text.utf16NulByte();
    if (nulByte < 0) return true;
    findings.warning(0, formatText(maintainerMsg::kLooksLikeUtf16, nulByte == 1 ? "LE" : "BE",
                                   nulByte == 1 ? "after" : "before"));
    return false;
}

// The order of the three checks shows only among findings on the same line, because printing sorts
// by line.
void lintSectionRules(const DataFile& file, Findings& findings) {
    lintHeaders(file, findings);
    for (const SectionBody& section : file.sections)
        lintUnendedLastLine(file, section, findings);
    lintCarriageReturns(file, findings);
}
