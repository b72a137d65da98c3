#pragma once

// The page's own lines about the edition it found in the player's files, written once; the
// job's messages are the job's. Arguments are noted beside each.
namespace pageMsg {

inline constexpr const char* kFound = "Edition found in these files: %s";  // section
inline constexpr const char* kSeveralMatch =
    "Several editions match these files: %s. Choose one.";  // sections
inline constexpr const char* kPatchedBefore =
    "This executable has been patched before (%s). Pick the original, unpatched one.";  // sections
inline constexpr const char* kNoneMatches = "No edition matches these files. Choose one below.";

}  // namespace pageMsg
