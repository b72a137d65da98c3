// lint for custom offsets files: each section is read as the job reads it.
#include <string>

#include "engine/report.h"
#include "files/text_stream.h"
#include "job/custom_offsets.h"
#include "job/edit_table.h"
#include "job/job_messages.h"
#include "maintainer/lint_formats.h"
#include "maintainer/maintainer_messages.h"
#include "text/hex_number.h"

namespace {

// Checks one line that the job would take as an offset. `k` counts from 0, while the messages show
// k + 1.
void lintOffsetLine(const std::string& line, std::int32_t k, const std::string& name,
                    unsigned lineNumber, Findings& findings) {
    std::uint32_t offset = 0;
    if (!parseOffsetLine(line, offset)) {
        findings.warning(lineNumber,
                         formatText(maintainerMsg::kNoOffsetNumber, k + 1, name.c_str(), k + 1));
        return;
    }
    // Reads the number again without the limit of the offset field. Only where it ends matters,
    // not its value: an end past the field's width means digits that the job leaves out, and the
    // warning shows the offset it takes instead.
    std::uint32_t longer = 0;
    const char* end = readHex(line.c_str(), longer);
    if (end && static_cast<std::size_t>(end - line.c_str()) > kOffsetFieldWidth) {
        findings.warning(lineNumber,
                         formatText(maintainerMsg::kOffsetDigitsGoOn, k + 1, name.c_str(), offset));
    }
}

}  // namespace

void lintOffsetsFile(const DataFile& file, Findings& findings) {
    for (const SectionBody& section : file.sections) {
        TextStream* found = findSectionOf(file, section);
        if (!found) continue;
        TextStream& stream = *found;
        const std::string name = escapedName(section.name);
        std::string line;
        // The count is tested first, so no read goes past the last line that the job counts.
        for (std::int32_t k = 0; k < section.lineCount && readOffsetLine(stream, line); ++k) {
            // The stream already stands after the line, so the byte before it is looked up: at
            // position 23, byte 22 still belongs to the line just read.
            const unsigned lineNumber = file.text.lineOf(stream.position() - 1);
            if (k < kEditCount) {
                lintOffsetLine(line, k, name, lineNumber, findings);
            } else if (k == kEditCount) {
                const std::string job =
                    formatText(msg::kTooManyOffsets, section.lineCount, kEditCount);
                findings.error(lineNumber, formatText(maintainerMsg::kTooManyOffsets, name.c_str(),
                                                      job.c_str()));
            }
        }
    }
}
