#pragma once

// The files of a job: the names that the dialog always uses, and every other front end unless
// told otherwise. Relative, so that they are looked for in the working folder.
inline constexpr const char* kDefaultExeName = "Kesmora.exe";
inline constexpr const char* kDefaultPatchFile = "patchData.ini";
inline constexpr const char* kDefaultOffsetsFile = "customOffsets.ini";
