#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "job/job_files.h"
#include "job/patch_job.h"
#include "job/target/detection.h"
#include "job/target/target_identity.h"

// What the target of a job is, held against every section of the patch file: the facts that
// afterFailedJob puts into words after a main patch that did not match.
struct TargetExplanation {
    enum class Kind {
        readError,      // a file could not be opened or read: see `readError`
        patchedBefore,  // the target is a copy that a job made: see `copies`
        otherSection,   // a job with another section would succeed: see `section`
        noSection,      // no section fits: see `closest`
    };
    Kind kind = Kind::readError;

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

    // The section state that the target comes closest to; `section` is empty when the target
    // holds the bytes of no patch.
    struct Closest {
        std::string section;
        bool copy = false;  // the state of a copy patched with it, not of its unpatched target
        std::int32_t matching = 0;
        std::int32_t compared = 0;
        // When every patch matches but a job with the section would still fail: that job's
        // first message (the counts are then equal).
        std::string jobStops;
    };
    Closest closest;
};

// Explains the target of `files` against every section of its patch file, with the edits
// moved by its custom offsets file: a copy that a job made, else a section whose job would
// succeed, else the closest section. The other inputs are those of every job tried; only files
// that the job did not open are opened. A file that cannot be opened or read gives
// Kind::readError alone (a missing custom offsets file only leaves the edits at their built-in
// offsets). `detection`, when given, is detectEdition's of these files already. Throws
// std::bad_alloc when memory runs out.
TargetExplanation explainTarget(const PatchJobInputs& inputs, JobFiles& files,
                                const EditionDetection* detection = nullptr);
