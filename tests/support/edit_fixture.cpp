#include "support/edit_fixture.h"

#include <cstdint>
#include <cstdio>

#include "support/patcher_fixture.h"
#include "support/test_files.h"

namespace testing_support {

namespace {

constexpr std::uint32_t kMainPatchOffset = 0x800;
const char* const kMainPatchNewBytes = "C0FFEE01";
// What the main patch leaves at each edit's offset: the 1024x768 values, the world map's
// default and the jump that the world-map edit replaces.
const char* const kEditOldBytes[EditFixture::kEditCount] = {
    "18", "90000000", "C0000000", "85010000", "20010000", "22010000", "00000001", "E96AAF"};

}  // namespace

// Takes two digits at a time and drops an odd last one: "0C3" gives the single byte 0x0C. A pair
// such as "ZZ" makes std::stoi throw.
std::string bytesFromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

EditFixture::EditFixture() : target(patternBytes(4096)) {
    for (int record = 0; record < kEditCount; ++record) {
        const std::string old = bytesFromHex(kEditOldBytes[record]);
        target.replace(editOffset(record), old.size(), old);
        char line[32];
        std::snprintf(line, sizeof line, "%08X\n", static_cast<unsigned>(editOffset(record)));
        offsetLines += line;
    }
    mainPatchLine = patchLine(kMainPatchOffset, target.substr(kMainPatchOffset, 4),
                              bytesFromHex(kMainPatchNewBytes));
}

std::string EditFixture::withMainPatch() const {
    std::string bytes = target;
    bytes.replace(kMainPatchOffset, 4, bytesFromHex(kMainPatchNewBytes));
    return bytes;
}

std::string EditFixture::withEdits(const std::vector<std::string>& newBytes) const {
    std::string bytes = withMainPatch();
    // The position in the list is the record number: a second entry "0C3C" sets 0x110 and 0x111. A
    // shorter list leaves the remaining records as the main patch has them.
    for (std::size_t record = 0; record < newBytes.size(); ++record) {
        const std::string edit = bytesFromHex(newBytes[record]);
        bytes.replace(editOffset(static_cast<int>(record)), edit.size(), edit);
    }
    return bytes;
}

std::string EditFixture::withDefaultEdits() const {
    // Only the last value differs from kEditOldBytes: E96AAF becomes E8168D.
    return withEdits({"18", "90000000", "C0000000", "85010000", "20010000", "22010000", "00000001",
                      "E8168D"});
}

void EditFixture::writeGame(const std::string& section, const std::string& folder) const {
    const auto in = [&folder](const char* name) { return (fs::u8path(folder) / name).u8string(); };
    writeFile(in("Kesmora.exe"), target);
    writeFile(in("patchData.ini"), "[" + section + "]\n" + mainPatchLine);
    writeFile(in("customOffsets.ini"), "[" + section + "]\n" + offsetLines);
}

std::string EditFixture::successMessage(const std::string& newExeName) {
    return successMessageFor(newExeName);
}

}  // namespace testing_support
