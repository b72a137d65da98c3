/*
 * Finds a target's edition by trial. Each named section of the patch file goes through checkJob
 * against the same JobFiles, and decide turns the outcomes into one verdict. The verdict points
 * into `checks` by index, so that list must keep its order afterwards.
 */
#include "job/target/detection.h"

#include "engine/section_scanner.h"
#include "job/edition.h"

namespace {

void decide(EditionDetection& detection) {
    std::vector<std::size_t> held;
    for (std::size_t i = 0; i < detection.checks.size(); ++i) {
        const JobCheck::Outcome outcome = detection.checks[i].outcome;
        if (outcome == JobCheck::Outcome::matches) detection.sections.push_back(i);
        if (outcome == JobCheck::Outcome::alreadyPatched) held.push_back(i);
    }
    // Matches outrank sections already held: one match beside two held ones is `found`, and the
    // held ones are not listed.
    if (detection.sections.size() == 1) {
        detection.kind = EditionDetection::Kind::found;
    } else if (detection.sections.size() > 1) {
        detection.kind = EditionDetection::Kind::severalMatch;
    } else if (!held.empty()) {
        detection.kind = EditionDetection::Kind::alreadyPatched;
        detection.sections = held;
    } else {
        detection.kind = EditionDetection::Kind::noneMatches;
    }
}

}  // namespace

EditionDetection detectEdition(const PatchJobInputs& inputs, JobFiles& files) {
    EditionDetection detection;
    if (const std::optional<JobOutcome> failure = files.failureBeforeChecks()) {
        // `kind` still has its initial value, `failed`.
        detection.failure = *failure;
        return detection;
    }
    TextStream& patchFile = files.patchFile();
    // Listing has to begin at the top of the text, wherever earlier reading left the stream.
    patchFile.clear();
    patchFile.rewind();
    for (const std::string& section : listSections(patchFile)) {
        if (section.empty()) continue;
        const EditionChoice edition = editionOfSection(section);
        // Each try gets its own copy, so the choice made for one section does not reach the next.
        PatchJobInputs tried = inputs;
        tried.selections.version = edition.version;
        tried.customSection = edition.customSection;
        detection.checks.push_back(checkJob(tried, files));
    }
    // A read that failed in any check leaves the others without a say: a section that seems
    // not to match may only not have been read.
    for (const JobCheck& check : detection.checks) {
        if (!check.failure) continue;
        detection.failure = *check.failure;
        detection.checks.clear();
        return detection;
    }
    // Also the case when the file has only unnamed sections, which the loop passes over.
    if (detection.checks.empty()) {
        detection.kind = EditionDetection::Kind::noSections;
        return detection;
    }
    decide(detection);
    return detection;
}

std::string sectionList(const EditionDetection& detection) {
    std::string list;
    for (const std::size_t i : detection.sections) {
        if (!list.empty()) list += ", ";
        // This is the name the job looked up, which for a custom section is cut to 9 characters.
        list += "[" + detection.checks[i].data.section + "]";
    }
    return list;
}
