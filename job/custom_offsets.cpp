#include "job/custom_offsets.h"

#include <string>
#include <vector>

#include "engine/patch_list.h"
#include "engine/section_scanner.h"
#include "files/text_stream.h"
#include "job/job_messages.h"
#include "text/hex_number.h"

bool readOffsetLine(TextStream& stream, std::string& line) {
    for (;;) {
        line.clear();
        int c;
        while ((c = stream.get()) != '\n') {
            if (stream.failed()) return false;
            line.push_back(static_cast<char>(c));
        }
        // Lines skipped here must be those the count leaves out, or later offsets would go to the
        // wrong records.
        if (!line.empty() && line.back() != '\0') return true;
    }
}

bool parseOffsetLine(const std::string& line, std::uint32_t& offset) {
    return readHex(line.substr(0, kOffsetFieldWidth).c_str(), offset) != nullptr;
}

bool readCustomOffsets(Patch* records, TextStream& stream, const char* section,
                       std::int32_t maxCount, Reporter& report) {
    const char* fileName = stream.path().c_str();
    if (!stream.isOpen()) {
        report(msg::kNoOffsetFile, fileName);
        return false;
    }
    stream.clear();
    stream.rewind();
    const std::int32_t count = countSectionLines(stream, section);
    const bool found = count >= 0 && findSection(stream, section);
    // The file was read whole when it was opened, so a read error is known by now.
    if (reportReadError(stream, report)) return false;
    if (!found) {
        report(msg::kNoOffsetSection, fileName, section);
        return false;
    }
    if (count > maxCount) {
        report(msg::kTooManyOffsets, count, maxCount);
        return false;
    }
    std::vector<std::uint32_t> offsets;
    for (std::int32_t k = 0; k < count; ++k)
        offsets.push_back(records[k].offset);
    std::string line;
    for (std::int32_t k = 0; k < count && readOffsetLine(stream, line); ++k) {
        parseOffsetLine(line, offsets[static_cast<std::size_t>(k)]);
    }
    for (std::int32_t k = 0; k < count; ++k)
        records[k].offset = offsets[static_cast<std::size_t>(k)];
    return true;
}
