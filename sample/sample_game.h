#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A synthetic sample game folder for the demo and the tests: a made-up "Kesmora.exe" of one
// edition, and patchData.ini and customOffsets.ini with a section per edition. It is all
// sample data, neither the game nor its real patch.
namespace sample {

inline constexpr int kEditionCount = 5;
// The editions in the dialog's order: US 1.02D, UK 1.02E, GR 1.02D, FR 1.02D, Big5.
const char* sectionName(int edition);

// An edition's sample target. Editions differ where their main patches apply.
std::string targetBytes(int edition);
// The target after its edition's main patch, before any edit.
std::string mainPatchedBytes(int edition);
// Where an edition's eight edits go, custom offsets applied.
std::vector<std::uint32_t> editOffsets(int edition);

std::string patchDataText();
std::string customOffsetsText();

// Writes Kesmora.exe (of `edition`), patchData.ini and customOffsets.ini into `folder`.
// Returns false if a file cannot be written.
bool writeSampleGame(const std::string& folder, int edition);

}  // namespace sample
