#include "job/patch_job.h"

#include "engine/patcher.h"
#include "job/custom_offsets.h"
#include "job/job_messages.h"

bool prepareEdits(EditRecords& edits, const Selections& selections, const std::string& section,
                  const char* offsetsPath, ReportFn report) {
    buildDefaultEdits(edits, selections.version);
    if (!readCustomOffsets(edits.records, offsetsPath, section.c_str(), kEditCount, report)) {
        return false;
    }
    applySelections(edits, selections);
    return true;
}

PatchJobResult runPatchJob(const PatchJobInputs& inputs) {
    PatchJobResult result;
    const std::string section = sectionNameFor(inputs.selections.version, inputs.customSection);
    if (section.empty()) {
        inputs.report(msg::kNoCustomSection);
        return result;
    }
    EditRecords edits;
    if (!prepareEdits(edits, inputs.selections, section, inputs.offsetsPath, inputs.report)) {
        return result;
    }
    // The edits go in before the new file is named, so that its one success message stands
    // for the whole job; a mismatch among them still follows that message.
    Patcher patcher(inputs.exeName, inputs.patchFilePath, section.c_str(), inputs.report,
                    edits.records, kEditCount);
    if (const char* name = patcher.newExecutableName()) result.newExeName = name;
    result.succeeded = !patcher.hasError();
    return result;
}
