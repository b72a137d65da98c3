#include "job/target/target_identity.h"

#include "engine/patch_verify.h"
#include "engine/section_scanner.h"
#include "job/custom_offsets.h"
#include "job/edition.h"
#include "job/message_capture.h"
#include "job/target/already_patched.h"

namespace {

bool recordsHold(const EditRecords& edits, int first, int last,
                 const std::vector<std::string>& found) {
    for (int i = first; i <= last; ++i) {
        const Patch& r = edits.records[i];
        if (found[i].compare(0, std::string::npos, reinterpret_cast<const char*>(r.newBytes),
                             static_cast<std::size_t>(r.size)) != 0) {
            return false;
        }
    }
    return true;
}

Nearness nearness(const KnownSection& section, bool mainPatch, const ByteReader& read) {
    Nearness n{&section, mainPatch, 0, 0, -1};
    const auto count = static_cast<std::int32_t>(section.list->patches.size());
    for (std::int32_t i = 0; i < count; ++i) {
        const Patch& patch = section.list->patches[i];
        bool holds = firstMismatch(&patch, 1, read) < 0;
        if (mainPatch) {
            const std::vector<Patch> runs =
                newBytesOutsideEdits(patch, section.edits.front().records);
            if (runs.empty()) continue;
            holds = firstMismatch(runs.data(), static_cast<std::int32_t>(runs.size()), read) < 0;
        }
        ++n.compared;
        if (holds) {
            ++n.matching;
        } else if (n.firstDiffering < 0) {
            n.firstDiffering = i;
        }
    }
    return n;
}

// The setting with which `edits` would have written the bytes of `file` at their sites, found
// by asking the job which selections write them.
EditSetting settingOf(const SectionEdits& edits, const TargetFile& file) {
    EditSetting setting;
    std::vector<std::string> found(kEditCount);
    for (int i = 0; i < kEditCount; ++i) {
        const Patch& r = edits.records.records[i];
        found[i].resize(static_cast<std::size_t>(r.size));
        if (!file.read(r.offset, reinterpret_cast<unsigned char*>(&found[i][0]), found[i].size())) {
            setting.editPastEnd = i;
            return setting;
        }
    }
    // Whether the job, given `selections`, writes the bytes found at records first to last.
    const auto writes = [&edits, &found](const Selections& selections, int first, int last) {
        EditRecords probe = edits.records;
        applySelections(probe, selections);
        return recordsHold(probe, first, last, found);
    };
    for (std::int32_t r = 0; resolutionName(r) && setting.resolution < 0; ++r) {
        if (writes(Selections{r, edits.version, false, 0}, kFirstResolutionEdit,
                   kLastResolutionEdit)) {
            setting.resolution = r;
        }
    }
    // The world-map value, least significant byte first, when it is slowed.
    const std::string& value = found[kWorldMapValueEdit];
    const auto byte = [&value](int k) {
        return std::uint32_t(static_cast<unsigned char>(value[k]));
    };
    const std::int32_t slowedTo =
        value.size() == 4
            ? static_cast<std::int32_t>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24)
            : 0;
    if (writes(Selections{kDefaultResolution, edits.version, false, 0}, kWorldMapValueEdit,
               kWorldMapCallEdit)) {
        setting.worldMapKnown = true;
    } else if (writes(Selections{kDefaultResolution, edits.version, true, slowedTo},
                      kWorldMapValueEdit, kWorldMapCallEdit)) {
        setting.worldMapKnown = true;
        setting.slowWorldMap = true;
        setting.worldMapValue = slowedTo;
    }
    return setting;
}

}  // namespace

std::vector<KnownSection> readKnownSections(JobFiles& files) {
    std::vector<KnownSection> sections;
    TextStream& patchFile = files.patchFile();
    TextStream& offsetsFile = files.offsetsFile();
    patchFile.clear();
    patchFile.rewind();
    for (const std::string& name : listSections(patchFile)) {
        if (name.empty()) continue;
        const ParsedSections::Section& parsed = files.sections().get(patchFile, name);
        MessageCapture capture;
        if (!reportPatchSection(patchFile, name.c_str(), parsed.lines, capture)) continue;
        KnownSection section{name, parsed.list, {}, {}};
        const std::int32_t version = editionOfSection(name).version;
        std::vector<std::int32_t> versions{version};
        if (version == kBig5Version) versions.push_back(kCustomVersion);
        for (const std::int32_t v : versions) {
            SectionEdits edits{v, {}};
            buildDefaultEdits(edits.records, v);
            readCustomOffsets(edits.records.records, offsetsFile, name.c_str(), kEditCount,
                              capture);
            section.edits.push_back(edits);
        }
        section.offsetsMessages = capture.messages();
        sections.push_back(std::move(section));
    }
    return sections;
}

SectionIdentity identifyWith(const KnownSection& section, const TargetFile& file) {
    SectionIdentity identity;
    const ByteReader read = readerOver(file);
    const std::vector<Patch>& patches = section.list->patches;
    if (firstMismatch(patches.data(), static_cast<std::int32_t>(patches.size()), read) < 0) {
        identity.kind = SectionIdentity::Kind::unpatchedTarget;
        return identity;
    }
    if (!holdsMainPatch(*section.list, section.edits.front().records, read)) return identity;
    identity.kind = SectionIdentity::Kind::copy;
    for (std::size_t k = 0; k < section.edits.size(); ++k) {
        const EditSetting setting = settingOf(section.edits[k], file);
        if (k == 0 || setting.known()) identity.setting = setting;
        if (setting.known()) break;
    }
    return identity;
}

Nearness closestState(const std::vector<KnownSection>& sections, const TargetFile& file) {
    const ByteReader read = readerOver(file);
    Nearness best;
    for (const KnownSection& section : sections) {
        for (const bool mainPatch : {false, true}) {
            const Nearness n = nearness(section, mainPatch, read);
            const std::int64_t ahead =
                std::int64_t(n.matching) * best.compared - std::int64_t(best.matching) * n.compared;
            if (n.firstDiffering >= 0 &&
                (ahead > 0 || (ahead == 0 && n.matching > best.matching))) {
                best = n;
            }
        }
    }
    return best;
}
