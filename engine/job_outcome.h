#pragma once

#include <cstdint>
#include <string>

#include "files/io_status.h"

// What became of one patch job: done, or the step that stopped it and what failed there, and
// the file it left behind. Made where a step fails and carried up unchanged.
struct JobOutcome {
    enum class Step {
        done,           // the new file holds the main patch and the edits
        section,        // no section was chosen
        customOffsets,  // the custom offsets file, its section or its lines
        target,         // the target executable
        patchFile,      // the patch file, its section or its lines
        newFile,        // making, copying into, verifying, writing or naming the new file
        mainPatch,      // a record of the main patch did not match
        edits,          // an edit did not match: the new file holds the main patch alone
        memory,         // memory ran out
    };
    enum class Fault {
        none,        // nothing more than the step's own message says
        notThere,    // `file` is not there
        cannotOpen,  // `file` is there (or was to be made) but could not be opened: `status`
        ioError,     // reading, writing, syncing or naming `file` failed: `status`
        mismatch,    // record `patch` did not match
    };

    Step step = Step::memory;
    Fault fault = Fault::none;
    std::string file;
    IoStatus status;
    std::int32_t patch = -1;  // from 0
    // The file left under a result's name, else empty: the patched file, or an unchanged copy
    // of the target when `copyLeft`.
    std::string newFile;
    bool copyLeft = false;

    bool succeeded() const { return step == Step::done; }

    static JobOutcome stoppedAt(Step step) {
        JobOutcome outcome;
        outcome.step = step;
        return outcome;
    }
    // A file of `step` that failed to read (`opened`) or to open; `status` tells a file that
    // is not there.
    static JobOutcome fileFailed(Step step, std::string file, IoStatus status, bool opened) {
        JobOutcome outcome = stoppedAt(step);
        outcome.fault = opened              ? Fault::ioError
                        : status.notThere() ? Fault::notThere
                                            : Fault::cannotOpen;
        outcome.file = std::move(file);
        outcome.status = std::move(status);
        return outcome;
    }
};
