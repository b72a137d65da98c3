#include "ui/do_patch.h"

#include "job/patch_job.h"
#include "ui/control_ids.h"
#include "ui/show_message.h"
#include "ui/window_system.h"

void doPatch(const char* patchFilePath) {
    PatchJobInputs inputs;
    inputs.selections = currentSelections();
    if (isCustomVersion(inputs.selections.version)) {
        inputs.customSection = windowSystem::getDlgItemText(
            g_hDialog, IDC_CUSTOM_SECTION, static_cast<int>(kMaxSectionName) + 1);
    }
    inputs.patchFilePath = patchFilePath;
    inputs.report = showMessage;
    runPatchJob(inputs);
}
