#pragma once

#include "lang/translatable.h"

// Every text that follows a failed job's messages, written once. Arguments are noted beside
// each.
namespace msg {

// A copy that a job made: one entry for each section whose main patch the target holds.
inline constexpr const char* kCopySlowed =
    N_("[%s] at %s, world map slowed to %d");  // section, resolution, delay value
inline constexpr const char* kCopyNotSlowed =
    N_("[%s] at %s, world map not slowed");  // section, resolution
inline constexpr const char* kCopyUnknownSetting =
    N_("[%s] with edits of no known setting");  // section
inline constexpr const char* kCopySeparator = N_("; ");
// The dialog and the page; the command line says it as the exit status 3 promises.
inline constexpr const char* kPatchedBefore =
    N_("%s is already patched: %s. Patch the original %s instead.");  // exe, copies, exe
inline constexpr const char* kPatchedBeforeCommandLine =
    N_("%s already holds the main patch of %s: it has been patched before. Patch the original, "
       "unpatched executable instead.");  // exe, copies

// Another section would do: how to choose it.
inline constexpr const char* kOtherEdition =
    N_("This %s is the %s edition: choose %s and press Patch again.");  // exe, button, button
inline constexpr const char* kOtherSection =
    N_("This %s fits section [%s]: type %s in the box beside the last button, choose that button "
       "and press Patch again.");  // exe, section, section
inline constexpr const char* kOtherEditionCommandLine =
    N_("%s is the %s edition: run kesmora-patch again with -E %s.");  // exe, edition, -E value
inline constexpr const char* kOtherSectionCommandLine =
    N_("%s fits section [%s]: run kesmora-patch again with -E %s.");  // exe, section, -E value

// No section fits.
inline constexpr const char* kClosest =
    N_("%s matches no section of %s. The closest is [%s], where %i of %i patches "
       "match.");  // exe, patch file, section, matching, compared
inline constexpr const char* kClosestCopy =
    N_("%s matches no section of %s. The closest is a copy patched with [%s], where %i of %i "
       "patches match.");  // exe, patch file, section, matching, compared
inline constexpr const char* kClosestJobStops =
    N_("%s matches no section of %s in full. Every patch of [%s] matches, but a job with it stops "
       "with \"%s\".");  // exe, patch file, section, the job's message
inline constexpr const char* kNothingClose =
    N_("%s matches no section of %s, and holds the bytes of none of its patches.");  // exe, file
inline constexpr const char* kOtherBuild =
    N_("It may be another build of the game, or modified: %s tells more.");  // identify command

// After any of them, when the failed job left a copy of the target.
inline constexpr const char* kUnchangedCopy =
    N_("%s is an unchanged copy of %s: you can delete it.");  // copy, exe

// A folder that takes no new files.
inline constexpr const char* kFolderRefusesWindows =
    N_("The folder %s does not accept new files, so the patched copy cannot be made there. Run %s "
       "as administrator, or keep the game in a folder outside Program Files.");  // folder, program
inline constexpr const char* kFolderRefusesPosix =
    N_("The folder %s is not writable for this user, so the patched copy cannot be made there. "
       "Copy the game into a folder of your own, or run %s as a user who may write "
       "there.");  // folder, program
// The programs' names. The dialog's is also the caption of each of its message boxes.
inline constexpr const char* kDialogName = "Kesmora Patcher";
inline constexpr const char* kCommandLineName = "kesmora-patch";

}  // namespace msg
