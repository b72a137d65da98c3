/*
 * Runs one patch job from the dialog's state: the choices are copied into the job's inputs,
 * messages go to message boxes, and a failed outcome is turned into a single follow-up, which may
 * end this program in favour of an elevated one. The same inputs and files serve both the job and
 * the advice after it.
 */
#include "ui/do_patch.h"

#include "job/follow_up/after_failure.h"
#include "job/patch_job.h"
#include "lang/translation.h"
#include "ui/control_ids.h"
#include "ui/dialog_selections.h"
#include "ui/main_dialog.h"
#include "ui/relaunch.h"
#include "ui/show_message.h"
#include "ui/ui_texts.h"
#include "ui/window_system.h"

namespace {

// What follows the job's own messages when it failed: one more box, or the question whether to
// start again as administrator, which on Yes hands over to the new window.
void showFollowUp(const FollowUp& followUp) {
    switch (followUp.kind) {
        case FollowUp::Kind::nothing:
            return;
        case FollowUp::Kind::explanation:
        case FollowUp::Kind::readError:
        case FollowUp::Kind::copyLeft:
            showMessageText(followUp.text);
            return;
        case FollowUp::Kind::folderRefuses:
            // The new program starts before this one quits, so answering No or a failed start
            // leaves the dialog open.
            if (askYesNo(followUp.text + "\n\n" + translated(ui::kStartAsAdministrator)) &&
                startAgainAsAdministrator()) {
                quitProgram();
            }
            return;
    }
}

}  // namespace

void doPatch(const char* patchFilePath) {
    PatchJobInputs inputs;
    inputs.selections = currentSelections();
    if (isCustomVersion(inputs.selections.version)) {
        inputs.customSection = windowSystem::getDlgItemText(g_hDialog, IDC_CUSTOM_SECTION,
                                                            static_cast<int>(kMaxSectionName) + 1);
    }
    inputs.patchFilePath = patchFilePath;
    // The inputs hold only a pointer to this local, so it must outlive the job's last message.
    MessageBoxes boxes;
    inputs.report = &boxes;
    JobFiles files = jobFilesFor(inputs);
    const JobOutcome outcome = runJob(inputs, files);
    if (!outcome.succeeded())
        showFollowUp(afterFailedJob(inputs, files, outcome, FrontEnd::dialog));
}
