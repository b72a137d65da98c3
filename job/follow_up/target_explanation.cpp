/*
 * Sorts a target into the first verdict that holds: already patched, fitting another section, or
 * closest to some section. explainTarget gets the detection's checks and the known sections,
 * explain picks the verdict, and closestByItsJob looks for the strongest form of the last one.
 * Reads can fail along the way without stopping the work, so the verdict is provisional until
 * readFailure() has been asked at the end.
 */
#include "job/follow_up/target_explanation.h"

#include "job/edition.h"
#include "job/job_files.h"
#include "job/target/detection.h"
#include "job/target/job_check.h"

namespace {

// The result points into `sections`, so it holds only while that vector is unchanged; null when no
// section has the name.
const KnownSection* knownSection(const std::vector<KnownSection>& sections,
                                 const std::string& name) {
    for (const KnownSection& section : sections) {
        if (section.name == name) return &section;
    }
    return nullptr;
}

// A section whose every patch matches, though its job would fail (an edit, the custom
// offsets): the closest there can be.
bool closestByItsJob(const std::vector<JobCheck>& checks, const std::vector<KnownSection>& sections,
                     const TargetFile& target, TargetExplanation::Closest& closest) {
    for (const JobCheck& check : checks) {
        const KnownSection* section = knownSection(sections, check.data.section);
        // The null test must come first, as the section is dereferenced after it. A check without
        // messages is passed over because `jobStops` needs its first one.
        if (!section || check.messages.empty() ||
            identifyWith(*section, target).kind != SectionIdentity::Kind::unpatchedTarget) {
            continue;
        }
        // Both counts are the size of the list: with 12 patches the result reads 12 of 12.
        const auto count = static_cast<std::int32_t>(section->list->patches.size());
        closest = TargetExplanation::Closest{check.data.section, false, count, count,
                                             check.messages.front()};
        return true;
    }
    return false;
}

TargetExplanation explain(const std::vector<JobCheck>& checks,
                          const std::vector<KnownSection>& sections, const TargetFile& target) {
    TargetExplanation explanation;
    // The loop does not stop at the first copy: a target can hold the main patch of several
    // sections, and each is listed.
    for (const KnownSection& section : sections) {
        const SectionIdentity identity = identifyWith(section, target);
        if (identity.kind == SectionIdentity::Kind::copy) {
            explanation.copies.push_back({section.name, identity.setting});
        }
    }
    // Copies are settled before the checks, so a target that also passes a check is still reported
    // as patched before.
    if (!explanation.copies.empty()) {
        explanation.kind = TargetExplanation::Kind::patchedBefore;
        return explanation;
    }
    for (const JobCheck& check : checks) {
        if (check.outcome != JobCheck::Outcome::matches) continue;
        explanation.kind = TargetExplanation::Kind::otherSection;
        explanation.section = check.data.section;
        explanation.version = editionOfSection(check.data.section).version;
        return explanation;
    }
    explanation.kind = TargetExplanation::Kind::noSection;
    // When this returns false it has left `closest` untouched, for the nearest state to fill. If
    // that finds no section either, `closest.section` stays empty.
    if (closestByItsJob(checks, sections, target, explanation.closest)) return explanation;
    const Nearness nearest = closestState(sections, target);
    if (nearest.section) {
        explanation.closest = TargetExplanation::Closest{
            nearest.section->name, nearest.mainPatch, nearest.matching, nearest.compared, {}};
    }
    return explanation;
}

}  // namespace

TargetExplanation explainTarget(const PatchJobInputs& inputs, JobFiles& files,
                                const EditionDetection* known) {
    TargetExplanation explanation;
    // Declared outside the condition because the reference below may bind to it until the function
    // returns.
    EditionDetection detected;
    if (!known) detected = detectEdition(inputs, files);
    const EditionDetection& detection = known ? *known : detected;
    if (detection.kind == EditionDetection::Kind::failed) {
        explanation.kind = TargetExplanation::Kind::readError;
        explanation.readError = detection.failure;
        return explanation;
    }
    const std::vector<KnownSection> sections = readKnownSections(files);
    explanation = explain(detection.checks, sections, files.target());
    // What the sections made of the target's bytes stands only if every read of them
    // succeeded.
    if (const std::optional<JobOutcome> failure = files.readFailure()) {
        // Starting afresh drops copies, section and closest, so that the read error comes alone.
        explanation = TargetExplanation();
        explanation.kind = TargetExplanation::Kind::readError;
        explanation.readError = *failure;
    }
    return explanation;
}
