#include "cli/identify.h"

#include <set>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/maintainer_messages.h"
#include "cli/run_cli.h"
#include "engine/messages.h"
#include "engine/patch_list.h"
#include "engine/patch_verify.h"
#include "engine/report.h"
#include "engine/section_scanner.h"
#include "engine/text_stream.h"
#include "job/already_patched.h"
#include "job/custom_offsets.h"
#include "job/edit_table.h"
#include "job/edition.h"
#include "job/message_capture.h"
#include "job/target_file.h"

namespace {

// A section of the patch file with the edit records that a job with it would write: the
// edition's records moved by its custom offsets.
struct SectionEdits {
    std::int32_t version;
    EditRecords records;
};

struct KnownSection {
    std::string name;
    PatchList list;
    std::vector<SectionEdits> edits;  // the edition's first, then a custom section's if other
};

// What the edit records hold, mapped back through the job's own tables.
struct Setting {
    bool known = false;
    std::int32_t resolution = -1;
    bool slowWorldMap = false;
    std::int32_t worldMapValue = 0;
    std::string why;  // when not known
};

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

// Asks the job which selections write the bytes found at the records' sites.
Setting settingOf(const SectionEdits& edits, const TargetFile& file) {
    Setting setting;
    std::vector<std::string> found(kEditCount);
    for (int i = 0; i < kEditCount; ++i) {
        const Patch& r = edits.records.records[i];
        found[i].resize(static_cast<std::size_t>(r.size));
        if (!file.read(r.offset, reinterpret_cast<unsigned char*>(&found[i][0]), found[i].size())) {
            setting.why = formatText(cliMsg::kEditPastEnd, i + 1);
            return setting;
        }
    }
    // Whether the job, given `selections`, writes the bytes found at records first to last.
    const auto writes = [&edits, &found](const Selections& selections, int first, int last) {
        EditRecords probe = edits.records;
        applySelections(probe, selections);
        return recordsHold(probe, first, last, found);
    };
    for (std::int32_t r = 0; r < 5 && setting.resolution < 0; ++r) {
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
    bool worldMapKnown = true;
    if (writes(Selections{kDefaultResolution, edits.version, false, 0}, kWorldMapValueEdit,
               kWorldMapCallEdit)) {
        setting.slowWorldMap = false;
    } else if (writes(Selections{kDefaultResolution, edits.version, true, slowedTo},
                      kWorldMapValueEdit, kWorldMapCallEdit)) {
        setting.slowWorldMap = true;
        setting.worldMapValue = slowedTo;
    } else {
        worldMapKnown = false;
    }
    if (setting.resolution < 0) setting.why = cliMsg::kNoResolution;
    if (!worldMapKnown) {
        setting.why += (setting.why.empty() ? "" : "; ") + std::string(cliMsg::kNoWorldMap);
    }
    setting.known = setting.why.empty();
    return setting;
}

// The sections that can be read, each with its edits. The custom offsets' messages go to
// `err` once each; those edits stay at their built-in offsets.
bool readSections(const IdentifyOptions& options, std::vector<KnownSection>& sections,
                  std::ostream& err) {
    TextStream stream;
    if (!stream.open(options.patchFile.c_str())) {
        err << formatText(msg::kPatchFileNotFound, options.patchFile.c_str()) << '\n';
        return false;
    }
    std::set<std::string> told;
    for (const std::string& name : listSections(stream)) {
        if (name.empty()) continue;
        KnownSection section{name, PatchList(), {}};
        MessageCapture capture;
        if (!loadPatchList(options.patchFile.c_str(), name.c_str(), MessageCapture::report,
                           section.list)) {
            continue;
        }
        // Big5 is written with its own record 7 when chosen as the edition, with the default
        // one when its name is typed as a custom section. A section of any other name is
        // always a custom section.
        const std::int32_t version = editionOfSection(name).version;
        for (const std::int32_t v : {version, kCustomVersion}) {
            if (v == kCustomVersion && version != kBig5Version && !section.edits.empty()) break;
            SectionEdits edits{v, {}};
            buildDefaultEdits(edits.records, v);
            readCustomOffsets(edits.records.records, options.offsetsFile.c_str(), name.c_str(),
                              kEditCount, MessageCapture::report);
            section.edits.push_back(edits);
        }
        for (const std::string& message : capture.messages()) {
            if (told.insert(message).second) {
                err << formatText(cliMsg::kOffsetsNotUsed, message.c_str()) << '\n';
            }
        }
        sections.push_back(std::move(section));
    }
    return true;
}

// What `section` makes of the file, or nothing when it explains nothing.
std::string identifyWith(const KnownSection& section, const std::string& fileName,
                         const TargetFile& file) {
    const ByteReader read = readerOver(file);
    const Patch* patches = section.list.patches.data();
    const auto count = static_cast<std::int32_t>(section.list.patches.size());
    const char* name = section.name.c_str();
    if (firstMismatch(patches, count, read) < 0) {
        return formatText(cliMsg::kTarget, fileName.c_str(), name);
    }
    if (!holdsMainPatch(section.list, section.edits.front().records, read)) return std::string();
    Setting first;
    for (const SectionEdits& edits : section.edits) {
        const Setting setting = settingOf(edits, file);
        if (setting.known) {
            const char* resolution = resolutionName(setting.resolution);
            return setting.slowWorldMap
                       ? formatText(cliMsg::kCopySlowed, fileName.c_str(), name, resolution,
                                    setting.worldMapValue)
                       : formatText(cliMsg::kCopyNotSlowed, fileName.c_str(), name, resolution);
        }
        if (first.why.empty()) first = setting;
    }
    return formatText(cliMsg::kUnknownEdits, fileName.c_str(), name, first.why.c_str());
}

// How far a file comes towards one state of a section: the unpatched target (old bytes) or
// the main patch (new bytes outside the edits; patches that the edits cover tell nothing).
struct Nearness {
    const KnownSection* section = nullptr;
    bool mainPatch = false;
    std::int32_t matching = 0;
    std::int32_t compared = 0;
    std::int32_t firstDiffering = -1;  // the first patch that does not match, from 0
};

Nearness nearness(const KnownSection& section, bool mainPatch, const ByteReader& read) {
    Nearness n{&section, mainPatch, 0, 0, -1};
    const auto count = static_cast<std::int32_t>(section.list.patches.size());
    for (std::int32_t i = 0; i < count; ++i) {
        const Patch& patch = section.list.patches[i];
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

// The section state that the file comes closest to, with the first patch where it differs.
// None when the file holds the bytes of no patch.
std::string closest(const std::vector<KnownSection>& sections, const IdentifyOptions& options,
                    const TargetFile& file) {
    const ByteReader read = readerOver(file);
    Nearness best;
    for (const KnownSection& section : sections) {
        for (const bool mainPatch : {false, true}) {
            const Nearness n = nearness(section, mainPatch, read);
            // The larger share of matching patches; of equal shares, the more of them.
            const std::int64_t ahead =
                std::int64_t(n.matching) * best.compared - std::int64_t(best.matching) * n.compared;
            if (n.firstDiffering >= 0 &&
                (ahead > 0 || (ahead == 0 && n.matching > best.matching))) {
                best = n;
            }
        }
    }
    if (!best.section) {
        return formatText(cliMsg::kUnknownNothingClose, options.file.c_str(),
                          options.patchFile.c_str());
    }
    const std::vector<Patch>& patches = best.section->list.patches;
    return formatText(cliMsg::kUnknown, options.file.c_str(),
                      best.mainPatch ? cliMsg::kStateMainPatch : cliMsg::kStateTarget,
                      best.section->name.c_str(), best.matching, best.compared,
                      best.firstDiffering + 1,
                      static_cast<unsigned>(patches[best.firstDiffering].offset));
}

}  // namespace

int runIdentify(const IdentifyOptions& options, std::ostream& out, std::ostream& err) {
    const TargetFile file(options.file.c_str());
    if (!file.readable()) {
        err << formatText(msg::kTargetNotFound, options.file.c_str()) << std::endl;
        return kExitJobFailed;
    }
    std::vector<KnownSection> sections;
    if (!readSections(options, sections, err)) return kExitJobFailed;
    bool identified = false;
    for (const KnownSection& section : sections) {
        const std::string answer = identifyWith(section, options.file, file);
        if (answer.empty()) continue;
        out << answer << '\n';
        identified = true;
    }
    if (!identified) out << closest(sections, options, file) << '\n';
    out.flush();
    return identified ? kExitSuccess : kExitJobFailed;
}
