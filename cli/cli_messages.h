#pragma once

#include "lang/translatable.h"

// Every text of the command line's own, written once, with its arguments noted beside.
namespace cliMsg {

// Takes the languages built in, as "de, fr, zh_TW".
inline constexpr const char* kUsage = N_(R"(Usage: kesmora-patch [options]
   or: kesmora-patch lint|diff|identify [options] [ARGUMENTS]
Makes a patched copy of the game's executable beside it (Kesmora.exe.000.exe, then .001, ...),
after checking every byte that it changes. The executable itself is never written.

  -e, --exe PATH          target executable            (default: Kesmora.exe)
  -p, --patch-file PATH   patch file                   (default: patchData.ini)
  -c, --offsets PATH      custom offsets file          (default: customOffsets.ini)
  -r, --resolution WxH    640x480, 800x600, 1024x768, 1280x1024 or 1600x1200 (default: 1024x768)
  -E, --edition NAME      us, uk, gr, fr, big5 (the dialog's five editions, any letter case, or
                          their section names such as "US 1.02D"), any other section name (used
                          as a custom section, cut to 9 characters), or auto (default: auto)
  -w, --slow-world-map[=N]  slow the world map down, delay value N from 20000 to 20000000
                          (default N: 40000)
  -n, --dry-run           check everything, write nothing, say what would be written
      --list-editions     list the patch file's sections and whether each matches the target
  -q, --quiet             print nothing but errors
      --language LANG     speak LANG: en, %s, or a tag such as fr_CA or zh-Hant
                          (default: the system's preferred languages)
  -h, --help
  -V, --version

Exit status: 0 success, 1 the job failed, 2 usage error, 3 the target is already patched.

For patch data maintainers:
  lint [--exe EXE] [--strict] [FILE...]
                          check patchData.ini and customOffsets.ini (or the FILEs) with the
                          job's own readers, one "file:line: error|warning|note: text" per
                          finding
  diff ORIGINAL PATCHED [--output FILE] [--section NAME] [--without-edits] [--offsets C] [--max-bytes N]
                          write the patch lines that make PATCHED from ORIGINAL
  identify FILE [--patch-file P] [--offsets C]
                          tell what an executable holds: unpatched, or patched with which
                          section, resolution and world-map setting
  Each has its own --help, for example: kesmora-patch lint --help
  These maintainers' commands speak English.
)");
inline constexpr const char* kVersion = "kesmora-patch %s";      // version
inline constexpr const char* kUsageError = "kesmora-patch: %s";  // what is wrong
inline constexpr const char* kUsageHint = N_("Run 'kesmora-patch --help' to see the options.");
// The maintainers' subcommands.
inline constexpr const char* kCommandUsageHint =
    N_("Run 'kesmora-patch %s --help' to see the options.");  // subcommand
inline constexpr const char* kPatchOptionWithCommand =
    N_("%s is an option of the patch job, not of %s");  // option, subcommand
inline constexpr const char* kBadResolution =
    N_("--resolution: %s is not one of 640x480, 800x600, 1024x768, 1280x1024, 1600x1200");  // text
inline constexpr const char* kBadWorldMapValue =
    N_("--slow-world-map takes a delay from %d to %d");  // the slider's lowest and highest

inline constexpr const char* kDetected = N_("Detected edition: %s");             // section
inline constexpr const char* kNoSections = N_("No sections found in %s");        // patch file
inline constexpr const char* kNoneMatches = N_("No section of %s matches %s:");  // patch file, exe
inline constexpr const char* kSeveralMatch =
    N_("Several sections of %s match %s: %s. Choose one with --edition.");  // patch file, exe, list
inline constexpr const char* kCannotCreate =
    N_("Cannot create %s: %s");  // new exe, system's reason
inline constexpr const char* kDryRun =
    N_("Dry run, nothing written: section [%s] of %s would make %s from %s, changing %llu "
       "bytes.");  // section, patch file, new exe, exe, byte count

// After a failed job's messages, for files that are missing: where each was looked for, then
// how to point the command line elsewhere.
inline constexpr const char* kLookedFor = N_("Looked for %s in %s");  // file name, full folder
inline constexpr const char* kPointToFile =
    N_("Run kesmora-patch in the game's folder, or give the file's path with %s.");  // option
inline constexpr const char* kPointToFiles =
    N_("Run kesmora-patch in the game's folder, or give the files' paths with %s.");  // options
// Those options, as "--exe, --patch-file or --offsets".
inline constexpr const char* kLastOption = N_("%s or %s");  // the others, the last one
// When kesmora-patch.exe has a console window of its own, which closes when it exits.
inline constexpr const char* kPressEnter = N_("Press Enter to close this window.");

// One section's line in --list-editions and in the no-match message.
inline constexpr const char* kSectionLine = N_("[%s] %s");  // section, status
inline constexpr const char* kStatusMatches = N_("matches");
inline constexpr const char* kStatusAlreadyPatched = N_("already patched");
inline constexpr const char* kStatusMainMismatch = N_("patch %i of the main patch does not match");
inline constexpr const char* kStatusEditMismatch =
    N_("edit %i does not match the bytes the main patch leaves");  // 1 to 8

}  // namespace cliMsg
