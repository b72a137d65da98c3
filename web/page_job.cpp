// What the page's script calls: the dialog's patch job and the command line's edition
// detection, over the files that the script has put into the working folder of the in-memory
// file system, and the parts of the target that they read; and the choice and lookup of the
// player's language. Results wait here until the script has read them.
#include <emscripten/emscripten.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/messages.h"
#include "engine/out_of_memory.h"
#include "engine/report.h"
#include "job/edition.h"
#include "job/follow_up/after_failure.h"
#include "job/job_files.h"
#include "job/message_capture.h"
#include "job/patch_job.h"
#include "job/target/detection.h"
#include "job/target/target_identity.h"
#include "job/world_map_scale.h"
#include "lang/language_choice.h"
#include "lang/translation.h"
#include "web/page_messages.h"

namespace {

enum DetectionCode : int { kNotFound = 0, kFound = 1 };

struct PageResults {
    std::vector<std::string> messages;
    std::string newExeName;
    std::string detectionLine;
    std::string detectedSection;
    std::int32_t detectedVersion = 0;
    // Offset and size of each part of the target that a job may read, one after the other.
    std::vector<std::uint32_t> readPlan;
    // The patch file's sections, parsed once for every call while the file stays the same.
    ParsedSections sections;
};

PageResults& results() {
    static PageResults pageResults;
    return pageResults;
}

}  // namespace

extern "C" {

// Chooses the language of the page's texts and of every message after it from `tags`, the
// browser's preferred languages (an explicit choice first), separated by commas: "de-DE,de".
// Returns the catalogue's name ("zh_TW"), or "" for English.
EMSCRIPTEN_KEEPALIVE const char* pageUseLanguages(const char* tags) {
    static std::string chosen;
    std::vector<std::string> preferred;
    std::string_view rest = tags;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        preferred.emplace_back(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    chosen = chooseLanguage(preferred, builtInLanguages());
    useLanguage(chosen);
    return chosen.c_str();
}

// The text of `english` in the language chosen, or `english` itself where it has none.
EMSCRIPTEN_KEEPALIVE const char* pageTranslated(const char* english) {
    return translated(english);
}

// The names that the job gives the three files: 0 the executable, 1 the patch file, 2 the
// custom offsets file. The script stores the player's files under these names.
EMSCRIPTEN_KEEPALIVE const char* pageFileName(int which) {
    static const PatchJobInputs defaults{};
    const char* const names[] = {defaults.exeName, defaults.patchFilePath, defaults.offsetsPath};
    return which >= 0 && which < 3 ? names[which] : "";
}

EMSCRIPTEN_KEEPALIVE int pageSliderMinimum() {
    return kSliderMinimum;
}
EMSCRIPTEN_KEEPALIVE int pageSliderMaximum() {
    return kSliderMaximum;
}
// Where the slider starts: at the value that a job uses before the slider is moved.
EMSCRIPTEN_KEEPALIVE int pageSliderStart() {
    return kDefaultWorldMapValue / kWorldMapValuePerPosition;
}
EMSCRIPTEN_KEEPALIVE int pageWorldMapValueAt(int position) {
    return worldMapValueAt(position);
}

// Finds the edition of the three files as the command line does: the one section whose job
// would succeed. kFound when there is one; its section and version are then kept, and in every
// case a line that tells the player what was found.
EMSCRIPTEN_KEEPALIVE int pageDetect() {
    PageResults& page = results();
    page.detectedSection.clear();
    page.detectedVersion = 0;
    page.detectionLine.clear();
    int found = kNotFound;
    whileMemoryLasts(
        [&] {
            const PatchJobInputs inputs{};
            JobFiles files = jobFilesFor(inputs, &page.sections);
            const EditionDetection detection = detectEdition(inputs, files);
            switch (detection.kind) {
                case EditionDetection::Kind::found: {
                    const JobCheck& chosen = detection.checks[detection.sections.front()];
                    page.detectedSection = chosen.data.section;
                    page.detectedVersion = editionOfSection(chosen.data.section).version;
                    page.detectionLine =
                        formatText(translated(pageMsg::kFound), chosen.data.section.c_str());
                    found = kFound;
                    break;
                }
                case EditionDetection::Kind::severalMatch:
                    page.detectionLine = formatText(translated(pageMsg::kSeveralMatch),
                                                    sectionList(detection).c_str());
                    break;
                case EditionDetection::Kind::alreadyPatched:
                    page.detectionLine = formatText(translated(pageMsg::kPatchedBefore),
                                                    sectionList(detection).c_str());
                    break;
                case EditionDetection::Kind::failed:
                    page.detectionLine = fileFailureText(detection.failure, " ");
                    break;
                case EditionDetection::Kind::noneMatches:
                case EditionDetection::Kind::noSections:
                    page.detectionLine = translated(pageMsg::kNoneMatches);
                    break;
            }
            return true;
        },
        [&] { page.detectionLine = translated(msg::kNoMemory); });
    return found;
}

EMSCRIPTEN_KEEPALIVE const char* pageDetectionLine() {
    return results().detectionLine.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* pageDetectedSection() {
    return results().detectedSection.c_str();
}
// 0 to 4 for the five editions, anything else for a section typed by hand.
EMSCRIPTEN_KEEPALIVE int pageDetectedVersion() {
    return results().detectedVersion;
}

// The dialog's job for these choices: `version` 0 to 4 is one of the five editions, any other
// value the section typed by hand. 1 when the new file is complete, with the main patch and
// the edits; the messages and the new file's name are kept either way. After a failed job's
// messages comes what the front ends add (job/follow_up/after_failure.h): what the executable is.
EMSCRIPTEN_KEEPALIVE int pagePatch(int resolution, int version, const char* customSection,
                                   int slowWorldMap, int worldMapValue) {
    PageResults& page = results();
    PatchJobInputs inputs;
    inputs.selections = Selections{resolution, version, slowWorldMap != 0, worldMapValue};
    inputs.customSection = customSection;
    MessageCapture capture;
    inputs.report = &capture;
    JobOutcome outcome;
    whileMemoryLasts(
        [&] {
            JobFiles files = jobFilesFor(inputs, &page.sections);
            outcome = runJob(inputs, files);
            page.messages = capture.messages();
            page.newExeName = outcome.newFile;
            if (!outcome.succeeded()) {
                const FollowUp followUp = afterFailedJob(inputs, files, outcome, FrontEnd::page);
                if (!followUp.text.empty()) page.messages.push_back(followUp.text);
            }
            return true;
        },
        [&] {
            outcome = JobOutcome::stoppedAt(JobOutcome::Step::memory);
            capture(msg::kNoMemory);
            page.messages = capture.messages();
            page.newExeName.clear();
        });
    return outcome.succeeded() ? 1 : 0;
}

// The parts of the target that a detection or a job with these data files compares: every patch
// of every section of the patch file that a job can read, and the sites of each section's
// edits as the custom offsets file moves them. The script reads them from the player's file
// before either runs, so that neither waits for the disk. The number of parts; each is an
// offset and a size in pageReadPlanParts(). None when memory runs out: reads that the plan
// leaves out are made all the same, later.
EMSCRIPTEN_KEEPALIVE int pageReadPlan() {
    PageResults& page = results();
    std::vector<std::uint32_t>& plan = page.readPlan;
    plan.clear();
    whileMemoryLasts(
        [&] {
            const PatchJobInputs inputs{};
            JobFiles files = jobFilesFor(inputs, &page.sections);
            if (!files.patchFile().isOpen()) return true;
            const auto add = [&plan](const Patch& patch) {
                plan.push_back(patch.offset);
                plan.push_back(static_cast<std::uint32_t>(patch.size));
            };
            for (const KnownSection& section : readKnownSections(files)) {
                for (const Patch& patch : section.list->patches)
                    add(patch);
                for (const SectionEdits& edits : section.edits) {
                    for (const Patch& edit : edits.records.records)
                        add(edit);
                }
            }
            return true;
        },
        [&] { plan.clear(); });
    return static_cast<int>(plan.size() / 2);
}
EMSCRIPTEN_KEEPALIVE const std::uint32_t* pageReadPlanParts() {
    return results().readPlan.data();
}

EMSCRIPTEN_KEEPALIVE int pageMessageCount() {
    return static_cast<int>(results().messages.size());
}
EMSCRIPTEN_KEEPALIVE const char* pageMessage(int index) {
    const std::vector<std::string>& messages = results().messages;
    return index >= 0 && index < static_cast<int>(messages.size()) ? messages[index].c_str() : "";
}
// The file that the last job made, complete or not; empty when it made none.
EMSCRIPTEN_KEEPALIVE const char* pageNewExeName() {
    return results().newExeName.c_str();
}

}  // extern "C"
