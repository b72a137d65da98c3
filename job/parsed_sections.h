#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/patch_list.h"
#include "files/text_stream.h"

// The sections of one patch file, each parsed once whoever asks for it: the job, the check of
// every section, the explanation of a target and the page's read plan.
class ParsedSections {
public:
    struct Section {
        SectionLines lines;  // as readPatchSection found them
        std::shared_ptr<const PatchList> list;
    };

    // Section `name` of `patchFile`, parsed on the first call for it. Throws std::bad_alloc
    // when memory runs out.
    const Section& get(TextStream& patchFile, const std::string& name);

    // Forgets every section unless `patchFile` holds the text they were parsed from; for
    // sections kept from one call of a front end to the next.
    void keepFor(TextStream& patchFile);

private:
    std::map<std::string, Section> sections_;
    std::string text_;
};
