#include "maintainer/maintainer_options.h"

#include "engine/report.h"
#include "engine/section_name.h"
#include "job/job_messages.h"
#include "maintainer/maintainer_messages.h"
#include "text/text_encoding.h"

std::string checkDiffOptions(DiffOptions& options) {
    if (options.maxBytes < 1) {
        return formatText(maintainerMsg::kBadMaxBytes, static_cast<int>(options.maxBytes));
    }
    // Data files name sections in the code page's bytes; convert as --edition does.
    std::string section;
    if (!toPlatformBytes(options.section, section)) {
        return formatText(msg::kNotInCodePage, "--section", options.section.c_str());
    }
    options.section = section;
    if (options.section.size() > kMaxSectionName) {
        return formatText(maintainerMsg::kSectionTooLong, options.section.c_str());
    }
    if (options.section.find_first_of("[]\r\n") != std::string::npos) {
        return maintainerMsg::kSectionBadCharacter;
    }
    if (!options.offsetsFile.empty() && (!options.withoutEdits || options.section.empty())) {
        return maintainerMsg::kOffsetsWithoutEdits;
    }
    return std::string();
}
