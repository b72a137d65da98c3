#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A synthetic sample game folder for the demo and the tests: a made-up "Kesmora.exe" of one
// edition, and patchData.ini and customOffsets.ini with a section for each of the five
// editions. All of it is sample data, not the game and not its real patch.
namespace sample {

inline constexpr int kEditionCount = 5;
// The editions in the dialog's order: US 1.02D, UK 1.02E, GR 1.02D, FR 1.02D, Big5.
const char* sectionName(int edition);

// The sample target of an edition: different editions differ where their main patches apply.
std::string targetBytes(int edition);
// The target once its edition's main patch is applied, and before any edit.
std::string mainPatchedBytes(int edition);
// Where the eight edits of an edition go, after its custom offsets.
std::vector<std::uint32_t> editOffsets(int edition);

std::string patchDataText();
std::string customOffsetsText();

// Upper-case hexadecimal digits of `bytes`, two per byte, as the data files write them.
std::string hexDigits(const std::string& bytes);

// Writes Kesmora.exe (of `edition`), patchData.ini and customOffsets.ini into `folder`.
// False when a file cannot be written.
bool writeSampleGame(const std::string& folder, int edition);

}  // namespace sample
