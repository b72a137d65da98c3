#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/section_scanner.h"
#include "files/text_stream.h"
#include "maintainer/data_file_text.h"
#include "maintainer/lint_findings.h"

// One section of a data file as the job reads it.
struct SectionBody {
    std::string name;
    std::uint64_t headerPosition;
    // From the line after the header to the next '[' (anywhere) or the end of the file.
    std::uint64_t start;
    std::uint64_t end;
    bool endsAtBracket;
    std::int32_t lineCount;  // as the job counts the body's lines
};

// A data file read for lint, with the job's section scanner.
struct DataFile {
    std::string path;
    DataFileText text;
    // The text as the job's readers see it, read once for every section.
    std::unique_ptr<TextStream> stream;
    std::vector<SectionHeader> headers;  // every header, in file order
    // The sections that the job can choose: one per name that is neither empty nor holds a
    // line end, at its first header, in file order.
    std::vector<SectionBody> sections;
};

// Reads the file once into both views, as stored and as the job reads it. Returns why that
// failed, as a finding of the whole file ("cannot be opened: <reason>", "cannot be read:
// <reason>"), or empty.
std::string readDataFile(const std::string& path, DataFile& file);

// The job's stream at the start of the section's first line (failed, when the file ends on the
// header's line); null when the job does not find the section.
TextStream* findSectionOf(const DataFile& file, const SectionBody& section);

// Notes a byte-order mark and warns of UTF-16 cut short. Returns false, after a warning, for a
// file without a mark that looks like UTF-16: any other finding would come from that.
bool lintEncoding(const DataFile& file, Findings& findings);

// What both formats share: section headers (names too long, without ']', outside ASCII, never
// reached, '[' in the middle of a line), lines never read at the end of a section, and carriage
// returns without a line feed.
void lintSectionRules(const DataFile& file, Findings& findings);
