#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/patch_list.h"
#include "job/edit_table.h"
#include "job/job_files.h"
#include "job/target_file.h"

// What an executable is, by the job's own readers and tables: the unpatched target of a
// section, or a copy that a job made with it, and at which settings.

// The edit records that a job with a section writes, moved by the custom offsets file, before
// any selection (old bytes equal new bytes).
struct SectionEdits {
    std::int32_t version;
    EditRecords records;
};

// A section of the patch file with its main patch and the edits that a job with it writes.
struct KnownSection {
    std::string name;
    std::shared_ptr<const PatchList> list;
    // The edition's edits first; BIG5 also as a custom section, whose record 7 differs.
    std::vector<SectionEdits> edits;
    // The job's messages on why the custom offsets file could not move the edits, which then
    // stay at their built-in offsets.
    std::vector<std::string> offsetsMessages;
};

// Every named section of the patch file of `files` that a job can read, in file order, with its
// edits moved by the custom offsets file (opened or not). Throws std::bad_alloc when memory
// runs out.
std::vector<KnownSection> readKnownSections(JobFiles& files);

// The selections whose edits a file holds, mapped back through the job's own tables.
struct EditSetting {
    std::int32_t resolution = -1;  // -1: edits 1 to 6 hold no resolution of the table
    bool worldMapKnown = false;    // false: edits 7 and 8 hold no world-map setting
    bool slowWorldMap = false;
    std::int32_t worldMapValue = 0;  // when slowed
    std::int32_t editPastEnd = -1;   // the first edit, from 0, that lies past the file's end

    bool known() const { return editPastEnd < 0 && resolution >= 0 && worldMapKnown; }
};

// What one section makes of a file.
struct SectionIdentity {
    enum class Kind {
        none,             // it explains nothing
        unpatchedTarget,  // every patch's old bytes are there
        copy,             // its main patch is there (bytes the edits rewrite left out)
    };
    Kind kind = Kind::none;
    // For a copy: the first of the section's edits whose setting is known, else the first's.
    EditSetting setting;
};

// What `section` makes of `file`.
SectionIdentity identifyWith(const KnownSection& section, const TargetFile& file);

// How far a file comes towards one state of a section: the unpatched target (old bytes) or
// the main patch (new bytes outside the edits; patches that the edits cover tell nothing).
struct Nearness {
    const KnownSection* section = nullptr;  // null: the file holds the bytes of no patch
    bool mainPatch = false;
    std::int32_t matching = 0;
    std::int32_t compared = 0;
    std::int32_t firstDiffering = -1;  // the first patch that does not match, from 0
};

// The state of a section that the file comes closest to without reaching it: the larger share
// of matching patches, and of equal shares the more of them.
Nearness closestState(const std::vector<KnownSection>& sections, const TargetFile& file);
