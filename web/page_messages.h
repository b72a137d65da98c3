#pragma once

#include "lang/translatable.h"

// The page's own lines about the edition it found in the player's files, written once; the
// job's messages are the job's. Arguments are noted beside each.
namespace pageMsg {

inline constexpr const char* kFound = N_("Edition found in these files: %s");  // section
inline constexpr const char* kSeveralMatch =
    N_("Several editions match these files: %s. Choose one.");  // sections
inline constexpr const char* kPatchedBefore = N_(
    "This executable has been patched before (%s). Pick the original, unpatched one.");  // sections
inline constexpr const char* kNoneMatches = N_("No edition matches these files. Choose one below.");

}  // namespace pageMsg
