#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "job/job_files.h"
#include "job/patch_job.h"
#include "job/target/target_identity.h"

// What the target of a job is, held against every section of the patch file: the facts behind
// the explanation that a front end gives after a job whose main patch did not match
// (job/follow_up/after_failure.h puts them into words).
struct TargetExplanation {
    enum class Kind {
        none,           // nothing can be said: memory ran out
        readError,      // a file could not be opened or read: see `readError`
        patchedBefore,  // the target is a copy that a job made: see `copies`
        otherSection,   // a job with another section would succeed: see `section`
        noSection,      // no section fits: see `closest`
    };
    Kind kind = Kind::none;

    // Which file, and the system's reason.
    JobOutcome readError;

    // A section whose main patch the target holds, with the edits' setting.
    struct Copy {
        std::string section;
        EditSetting setting;
    };
    std::vector<Copy> copies;

    // The first section, in file order, whose job would succeed, and how to choose it: one of
    // the five editions (0 to 4), or a section to type by hand (kCustomVersion).
    std::string section;
    std::int32_t version = kCustomVersion;

    // The section state that the target comes closest to. Empty `section` when the target holds
    // the bytes of no patch.
    struct Closest {
        std::string section;
        bool copy = false;  // the state of a copy patched with it, not of its unpatched target
        std::int32_t matching = 0;
        std::int32_t compared = 0;
        // When every patch of a section matches but a job with it would still fail: the first
        // message of that job, and the counts are equal.
        std::string jobStops;
    };
    Closest closest;
};

// Explains the target of `files` against every section of its patch file, the edits moved by
// its custom offsets file, in this order: a copy that a job made, a section whose job would
// succeed, the closest section; the other inputs are those of every job tried. Reads what the
// job read, and opens only the files that it did not. A file that cannot be opened or read
// gives Kind::readError and no other answer (a custom offsets file that is not there at all
// leaves the edits at their built-in offsets, as it leaves every job stopped); memory that runs
// out, Kind::none.
TargetExplanation explainTarget(const PatchJobInputs& inputs, JobFiles& files);
