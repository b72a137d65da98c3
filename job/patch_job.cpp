/*
 * Prepares a job's section and edit records and hands them to a Patcher, whose state resultOf
 * turns into a PatchJobResult. One runPatchJob has the data files read; the other takes a JobData
 * that a check has filled and only chooses the section again. Both work inside whileMemoryLasts,
 * and a job that stops before its Patcher is done returns the default result, which is a failure
 * of kind other.
 */
#include "job/patch_job.h"

#include "engine/messages.h"
#include "engine/out_of_memory.h"
#include "engine/patcher.h"
#include "job/custom_offsets.h"
#include "job/job_messages.h"

namespace {

PatchJobResult resultOf(const Patcher& patcher) {
    PatchJobResult result;
    // The name can be null, which must not be assigned to a std::string; newExeName then stays
    // empty.
    if (const char* name = patcher.newExecutableName()) result.newExeName = name;
    result.succeeded = !patcher.hasError();
    // A mismatch index of 0 or more is taken before newExeNotMade; with neither, failure keeps its
    // default, other.
    const Patcher::FailureCause& cause = patcher.failureCause();
    if (result.succeeded) {
        result.failure = JobFailure::none;
    } else if (cause.mainMismatch >= 0) {
        result.failure = JobFailure::mainMismatch;
        if (cause.copyLeft) result.unchangedCopy = result.newExeName;
    } else if (cause.newExeNotMade) {
        result.failure = JobFailure::newExeNotMade;
    }
    return result;
}

// The edit records from the custom offsets file at a path or read already.
template <typename OffsetsFile>
bool prepare(EditRecords& edits, const Selections& selections, const std::string& section,
             OffsetsFile&& offsetsFile, ReportFn report) {
    // The defaults must come first: built after readCustomOffsets, they would overwrite the
    // offsets it has just moved.
    buildDefaultEdits(edits, selections.version);
    if (!readCustomOffsets(edits.records, offsetsFile, section.c_str(), kEditCount, report)) {
        return false;
    }
    applySelections(edits, selections);
    return true;
}

}  // namespace

bool chooseSection(const PatchJobInputs& inputs, std::string& section, ReportFn report) {
    section = sectionNameFor(inputs.selections.version, inputs.customSection);
    // Only a custom version can give an empty name here, since the five editions have fixed ones.
    if (!section.empty()) return true;
    report(msg::kNoCustomSection);
    return false;
}

bool prepareEdits(EditRecords& edits, const Selections& selections, const std::string& section,
                  const char* offsetsPath, ReportFn report) {
    return prepare(edits, selections, section, offsetsPath, report);
}

bool prepareEdits(EditRecords& edits, const Selections& selections, const std::string& section,
                  TextStream& offsetsFile, ReportFn report) {
    return prepare(edits, selections, section, offsetsFile, report);
}

PatchJobResult runPatchJob(const PatchJobInputs& inputs) {
    PatchJobResult result;
    whileMemoryLasts(
        [&] {
            std::string section;
            EditRecords edits;
            if (!chooseSection(inputs, section, inputs.report) ||
                !prepareEdits(edits, inputs.selections, section, inputs.offsetsPath,
                              inputs.report)) {
                // The Patcher has not been constructed yet, and the step that failed has already
                // reported why.
                return false;
            }
            // The edits go in before the new file is named, so that its one success message
            // stands for the whole job; a mismatch among them still follows that message.
            const Patcher patcher(inputs.exeName, inputs.patchFilePath, section.c_str(),
                                  inputs.report, edits.records, kEditCount);
            result = resultOf(patcher);
            return true;
        },
        [&] { inputs.report(msg::kNoMemory); });
    return result;
}

PatchJobResult runPatchJob(const PatchJobInputs& inputs, JobData data) {
    PatchJobResult result;
    whileMemoryLasts(
        [&] {
            std::string section;
            if (!chooseSection(inputs, section, inputs.report)) return false;
            // data is this function's own parameter, so its patch list can be given up to the
            // Patcher. The edit records are passed by pointer and stay in data, which outlives the
            // Patcher.
            const Patcher patcher(inputs.exeName, std::move(data.mainPatch), section.c_str(),
                                  inputs.report, data.edits.records, kEditCount);
            result = resultOf(patcher);
            return true;
        },
        [&] { inputs.report(msg::kNoMemory); });
    return result;
}
