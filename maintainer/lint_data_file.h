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
    // From the line after the header to the next '[' (anywhere) or to the end of the file.
    std::uint64_t start;
    std::uint64_t end;
    bool endsAtBracket;
    std::int32_t lineCount;  // as the job counts the body's lines
};

// A data file read for lint, in both views: as stored, and as the job reads it.
struct DataFile {
    std::string path;
    DataFileText text;
    // The text as the job's readers see it, read once for every section.
    std::unique_ptr<TextStream> stream;
    std::vector<SectionHeader> headers;  // every header, in file order
    // The sections a job can choose, in file order: one per name that is neither empty nor
    // holds a line end, at its first header.
    std::vector<SectionBody> sections;
};

// Reads the file once into both views. Returns empty, or the failure as a finding of the
// whole file ("cannot be opened: <reason>", "cannot be read: <reason>").
std::string readDataFile(const std::string& path, DataFile& file);

// Returns the job's stream at the start of the section's first line, failed if the file ends
// on the header's line, or nullptr if the job does not find the section.
TextStream* findSectionOf(const DataFile& file, const SectionBody& section);

// Notes a byte-order mark and warns of UTF-16 cut short. Returns false, after a warning, for a
// file without a mark that looks like UTF-16: every other finding would be noise.
bool lintEncoding(const DataFile& file, Findings& findings);

// Checks the rules both formats share: section headers (too long, without ']', outside ASCII,
// never reached, '[' mid-line), unread lines at the end of a section, and carriage returns
// without a line feed.
void lintSectionRules(const DataFile& file, Findings& findings);
