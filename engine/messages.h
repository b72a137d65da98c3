#pragma once

#include "lang/translatable.h"

// Every text the engine can show, written once. Arguments are noted beside each.
namespace msg {

inline constexpr const char* kTargetNotFound = N_("%s not found.");                     // exe name
inline constexpr const char* kNoPatchFile = N_("Error, no patch file specified");
inline constexpr const char* kPatchFileNotFound = N_("Could not find file: %s");        // path
inline constexpr const char* kNoDataInSection = N_("No data found in section [%s] of file %s");  // section, path
inline constexpr const char* kNoSectionSelected =
    N_("No sections were selected when reading %s");  // path
inline constexpr const char* kInvalidPatchLine =
    N_("Invalid patch line %i in section [%s] of file %s: %s");  // line, section, path, reason
inline constexpr const char* kOutOfMemory =
    N_("Not enough memory to read section [%s] of file %s");  // section, path
// Memory ran out at any other step.
inline constexpr const char* kNoMemory = N_("Not enough memory to finish the job");
inline constexpr const char* kNoFreeName = N_("Error creating backup file");
inline constexpr const char* kCopyFailed = N_("Error copying data to new executable");
inline constexpr const char* kMismatch = N_("Patch %i: patch did not match data from file");  // 1-based
inline constexpr const char* kApplyFailed = N_("Failed to apply patch");
// A failed file operation and the system's reason; where it stops making the new executable,
// that step's own message follows.
inline constexpr const char* kReadError = N_("Error reading %s: %s");  // file, reason
inline constexpr const char* kWriteError = N_("Error writing %s: %s");  // file, reason
inline constexpr const char* kCopyError = N_("Error copying %s to %s: %s");  // exe, new exe, reason
inline constexpr const char* kSaveError = N_("Error saving %s: %s");  // new exe name, reason
inline constexpr const char* kSuccess =
    N_("Patch successfully applied!\n\nPatched file saved as: %s\n\nMove %s into your Kesmora "
       "directory and run it instead of Kesmora.exe");  // new exe name, twice

}  // namespace msg
