#pragma once

// Every text the engine can show, written once. Arguments are noted beside each.
namespace msg {

inline constexpr const char* kTargetNotFound = "%s not found.";                     // exe name
inline constexpr const char* kNoPatchFile = "Error, no patch file specified";
inline constexpr const char* kPatchFileNotFound = "Could not find file: %s";        // path
inline constexpr const char* kNoDataInSection = "No data found in section [%s] of file %s";  // section, path
inline constexpr const char* kNoSectionSelected =
    "No sections were selected when reading %s";  // path
inline constexpr const char* kInvalidPatchLine =
    "Invalid patch line %i in section [%s] of file %s: %s";  // line, section, path, reason
inline constexpr const char* kOutOfMemory =
    "Not enough memory to read section [%s] of file %s";  // section, path
// Memory ran out at any other step.
inline constexpr const char* kNoMemory = "Not enough memory to finish the job";
inline constexpr const char* kNoFreeName = "Error creating backup file";
inline constexpr const char* kCopyFailed = "Error copying data to new executable";
inline constexpr const char* kMismatch = "Patch %i: patch did not match data from file";  // 1-based
inline constexpr const char* kApplyFailed = "Failed to apply patch";
// A failed file operation and the system's reason; where it stops making the new executable,
// that step's own message follows.
inline constexpr const char* kReadError = "Error reading %s: %s";  // file, reason
inline constexpr const char* kWriteError = "Error writing %s: %s";  // file, reason
inline constexpr const char* kCopyError = "Error copying %s to %s: %s";  // exe, new exe, reason
inline constexpr const char* kSaveError = "Error saving %s: %s";  // new exe name, reason
inline constexpr const char* kSuccess =
    "Patch successfully applied!\n\nPatched file saved as: %s\n\nMove %s into your Kesmora "
    "directory and run it instead of Kesmora.exe";  // new exe name, twice

}  // namespace msg
