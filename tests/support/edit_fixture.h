#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A small "Kesmora.exe" for whole patch jobs. A custom offsets section (`offsetLines`) moves
// the eight edit records to 0x100, 0x110, ... 0x170, where the target already holds the bytes
// that the main patch leaves there for an edition other than Big5; the main patch is one line
// (`mainPatchLine`) that changes 4 bytes at 0x800.
struct EditFixture {
    EditFixture();

    static constexpr int kEditCount = 8;
    static std::uint32_t editOffset(int record) { return 0x100 + 0x10 * record; }

    // The target with the main patch applied.
    std::string withMainPatch() const;
    // The target with the main patch, then each record's new bytes (hexadecimal) at its offset.
    std::string withEdits(const std::vector<std::string>& newBytes) const;
    // What a job makes when nothing but the edition (any but Big5) is chosen: the 1024x768
    // values stay, the world map keeps its default and record 7 becomes the call that leaves
    // it at normal speed.
    std::string withDefaultEdits() const;
    // Writes the target as Kesmora.exe, and the main patch and the offsets as the section
    // `section` of patchData.ini and customOffsets.ini, into `folder` (UTF-8).
    void writeGame(const std::string& section, const std::string& folder = ".") const;
    // The main patch's success message for a new executable of that name.
    static std::string successMessage(const std::string& newExeName);

    std::string target;
    std::string mainPatchLine;
    std::string offsetLines;
};

// "0C3C" -> the bytes 0x0C 0x3C.
std::string bytesFromHex(const std::string& hex);

}  // namespace testing_support
