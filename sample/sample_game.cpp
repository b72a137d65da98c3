#include "sample/sample_game.h"

#include <cstdio>
#include <fstream>

#include "engine/patch_line.h"

namespace sample {

namespace {

// Must stay larger than the highest edit site. That is the moved 0xBD151, whose four bytes end at
// 0xBD154; a site past the end would make substr and replace throw.
constexpr std::size_t kTargetSize = 0xC0000;
constexpr const char* kMarker = "KESMORA PATCHER SAMPLE DATA - NOT THE GAME";

const char* const kSections[kEditionCount] = {"US 1.02D", "UK 1.02E", "GR 1.02D", "FR 1.02D",
                                              "BIG5"};

// The bytes the main patch leaves at the edit sites, which the edits verify.
const std::vector<std::string> kEditOldBytes = {"\x18",
                                                std::string("\x90\x00\x00\x00", 4),
                                                std::string("\xC0\x00\x00\x00", 4),
                                                std::string("\x85\x01\x00\x00", 4),
                                                std::string("\x20\x01\x00\x00", 4),
                                                std::string("\x22\x01\x00\x00", 4),
                                                std::string("\x00\x00\x00\x01", 4),
                                                "\xE9\x6A\xAF"};
const std::string kBig5Record7 = "\xE9\x7F\xDD";

const std::vector<std::uint32_t> kBuiltInOffsets = {0xBB108, 0xBB14C, 0xBB151, 0xBB15C,
                                                    0xBB164, 0xBB16C, 0xBB1D1, 0xB025D};
// The GR edition's section of customOffsets.ini moves its first three edits.
const std::vector<std::uint32_t> kGrMovedOffsets = {0xBD108, 0xBD14C, 0xBD151};
constexpr int kGrEdition = 2;

struct Line {
    std::uint32_t offset;
    std::string oldBytes;
    std::string newBytes;
};

// The shifted term changes the pattern every 512 bytes: offset 0x200 computes to 1 where offset 0
// computes to 0, so the blocks are not all copies of the first.
std::string baseBytes() {
    std::string bytes(kTargetSize, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 131 + (i >> 9)) & 0xFF);
    }
    bytes.replace(0, 2, "MZ");
    bytes.replace(0x40, std::string(kMarker).size(), kMarker);
    return bytes;
}

// Where an edition's own code bytes go. They are the base inverted, so no other edition's
// bytes match there.
std::uint32_t codeOffset(int edition, int k) {
    return 0x2000 + edition * 0x100 + k * 0x24;
}

std::string inverted(const std::string& bytes) {
    std::string result = bytes;
    for (char& c : result)
        c = static_cast<char>(~c);
    return result;
}

// Returns 11 lines: three code patches at the edition's own offsets, then the eight edit sites.
// Edition 1's second code patch, for example, lies at 0x2000 + 0x100 + 0x24 = 0x2124. Old and new
// bytes of a line have equal length, which lets the callers replace them without shifting the rest
// of the file.
std::vector<Line> mainPatch(int edition) {
    const std::string base = baseBytes();
    std::vector<Line> lines;
    const std::string replacements[] = {"\xEB\x1A", "\xB8\xE0\x01\x0A", "\x90\x90\x90"};
    for (int k = 0; k < 3; ++k) {
        const std::uint32_t at = codeOffset(edition, k);
        const std::string old = inverted(base.substr(at, replacements[k].size()));
        lines.push_back({at, old, replacements[k]});
    }
    const std::vector<std::uint32_t> sites = editOffsets(edition);
    for (int i = 0; i < 8; ++i) {
        std::string leaves = kEditOldBytes[i];
        // Only the last edition, BIG5, leaves other bytes at the eighth site, so its edit there
        // has to verify E9 7F DD instead of E9 6A AF.
        if (i == 7 && edition == kEditionCount - 1) leaves = kBig5Record7;
        lines.push_back({sites[i], base.substr(sites[i], leaves.size()), leaves});
    }
    return lines;
}

const unsigned char* bytesOf(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Binary mode keeps Windows from turning line feeds into CR LF, which would also corrupt the
// executable. A failed open or write leaves the stream in a failed state, and the flush brings out
// errors of buffered bytes, so one test at the end covers them all.
bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace

const char* sectionName(int edition) {
    return kSections[edition];
}

std::vector<std::uint32_t> editOffsets(int edition) {
    std::vector<std::uint32_t> offsets = kBuiltInOffsets;
    if (edition == kGrEdition) {
        for (std::size_t i = 0; i < kGrMovedOffsets.size(); ++i)
            offsets[i] = kGrMovedOffsets[i];
    }
    return offsets;
}

std::string targetBytes(int edition) {
    std::string bytes = baseBytes();
    for (const Line& line : mainPatch(edition))
        bytes.replace(line.offset, line.oldBytes.size(), line.oldBytes);
    return bytes;
}

std::string mainPatchedBytes(int edition) {
    std::string bytes = targetBytes(edition);
    for (const Line& line : mainPatch(edition))
        bytes.replace(line.offset, line.newBytes.size(), line.newBytes);
    return bytes;
}

std::string patchDataText() {
    std::string text =
        "Sample patch data for the demo and the tests, made by make-sample-game.\n"
        "It fits only the sample Kesmora.exe beside it, not the game.\n\n";
    for (int edition = 0; edition < kEditionCount; ++edition) {
        text += "[" + std::string(kSections[edition]) + "]\n";
        for (const Line& line : mainPatch(edition)) {
            appendPatchLine(text, Patch{line.offset, bytesOf(line.oldBytes), bytesOf(line.newBytes),
                                        static_cast<std::int32_t>(line.oldBytes.size())});
        }
        text += "\n";
    }
    return text;
}

std::string customOffsetsText() {
    std::string text =
        "Sample custom offsets for the demo and the tests: the GR edition's first\n"
        "three edits sit elsewhere; the other editions keep the built-in offsets.\n\n";
    for (int edition = 0; edition < kEditionCount; ++edition) {
        text += "[" + std::string(kSections[edition]) + "]\n";
        if (edition == kGrEdition) {
            for (std::uint32_t offset : kGrMovedOffsets) {
                char line[32];
                std::snprintf(line, sizeof line, "%08X moved edit\n",
                              static_cast<unsigned>(offset));
                text += line;
            }
        }
    }
    return text;
}

// Stops at the first file that fails, leaving earlier ones in place. The folder must already
// exist, since opening a file does not create it.
bool writeSampleGame(const std::string& folder, int edition) {
    return writeFile(folder + "/Kesmora.exe", targetBytes(edition)) &&
           writeFile(folder + "/patchData.ini", patchDataText()) &&
           writeFile(folder + "/customOffsets.ini", customOffsetsText());
}

}  // namespace sample
