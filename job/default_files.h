#pragma once

// The files of a job, as the dialog names them and other front ends do by default: relative,
// so that they are looked for in the working folder.
inline constexpr const char* kDefaultExeName = "Kesmora.exe";
inline constexpr const char* kDefaultPatchFile = "patchData.ini";
inline constexpr const char* kDefaultOffsetsFile = "customOffsets.ini";
