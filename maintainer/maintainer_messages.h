#pragma once

#include "files/platform.h"

// Every text of the maintainers' subcommands, written once, with its arguments noted beside.
namespace maintainerMsg {

// Usage errors of the subcommands.
inline constexpr const char* kBadMaxBytes = "--max-bytes: %i is not a count of 1 or more";
// checkDiffOptions measures the name after its conversion to platform bytes, so a character that
// takes two bytes counts twice. The limit it compares with is kMaxSectionName, while the 9 is
// typed into this text: change both together.
inline constexpr const char* kSectionTooLong =
    "--section: %s is longer than 9 characters, so no job could choose it";  // name
// Takes no argument and is returned unformatted. The name goes between the brackets of a header
// line, where a bracket or a line end would cut it short.
inline constexpr const char* kSectionBadCharacter =
    "--section: a section name cannot hold '[', ']' or a line end";
// Returned when an offsets file is given and either of the other two options is absent: --offsets
// with --without-edits but no --section still ends here.
inline constexpr const char* kOffsetsWithoutEdits =
    "--offsets: only with --without-edits and --section, which say where the edits go";

// The raw string keeps its line breaks and indentation as typed, and a closing parenthesis
// directly followed by a double quote would end it early. The two default file names repeat what
// an empty LintOptions::files stands for.
inline constexpr const char* kLintUsage = R"(Usage: kesmora-patch lint [options] [FILE...]
Checks patch files and custom offsets files with the readers that the patch job uses, and
prints one line per finding: FILE:LINE: error|warning|note: text. A FILE whose name holds
"offsets" (in any letter case) is read as a custom offsets file, any other as a patch file.
Without a FILE: patchData.ini and customOffsets.ini in the current folder.

  -e, --exe PATH          also say whether each section of the patch files matches PATH,
                          and warn of patches that reach past its end
      --strict            exit 1 on warnings too
  -h, --help

Errors: malformed patch lines, with the reader's reason; a custom offsets section of more than
8 lines. Warnings: lines that are never read (a last line without a line end, text cut short
by a '['), section names longer than 9 characters or with bytes outside ASCII, sections that
are never reached, empty lines before a patch line, overlapping patches, patches that change
nothing, offset lines without a number or with digits past the 8th character, sections in one
file but not in the other, carriage returns without a line feed, a file that looks like UTF-16
without a byte-order mark, section names with characters that the system's code page does not
have. A file with a byte-order mark (UTF-16 LE or BE, UTF-8) is read as the job reads it, as
the same text in single bytes, and a note says so; its lines are counted as in the file.

Exit status: 0 no finding or only warnings (without --strict), 1 an error, 2 usage error.
These maintainers' commands speak English.
)";

// The default of 16 bytes a line is typed here and set in DiffOptions::maxBytes, so a new default
// has to change in both places.
inline constexpr const char* kDiffUsage =
    R"(Usage: kesmora-patch diff [options] ORIGINAL PATCHED
Writes to standard output the patch lines that make PATCHED from ORIGINAL, in the patch file's
format: offsets as 8 hexadecimal digits, at most N bytes a line, and short unchanged gaps taken
into a line where that makes fewer lines. Read back by the patch job, they turn ORIGINAL into
PATCHED byte for byte.

  -o, --output FILE       write the lines to FILE instead, in single bytes with LF line ends,
                          so that no shell re-encodes them (Windows PowerShell's > writes
                          UTF-16); FILE is replaced if it exists, unless it is one of
                          the files that diff reads
  -s, --section NAME      write the section header [NAME] first (at most 9 characters)
      --without-edits     leave out the eight edits: their sites are taken to hold what the
                          main patch leaves there, so the section holds the main patch alone
  -c, --offsets PATH      with --without-edits and --section: the custom offsets file whose
                          section moves the edits (default: the edits' built-in offsets)
  -m, --max-bytes N       at most N bytes a line (default: 16)
  -h, --help

Exit status: 0 written, 1 the files differ in size, cannot be read, or FILE cannot be written,
2 usage error.
These maintainers' commands speak English.
)";

// IdentifyOptions takes its defaults from kDefaultPatchFile and kDefaultOffsetsFile, while this
// text spells the names out: a renamed default must be changed here too.
inline constexpr const char* kIdentifyUsage = R"(Usage: kesmora-patch identify [options] FILE
Tells what an executable holds: the unpatched target of a section; a copy patched with a
section, at which resolution and with which world-map setting; a section's main patch with
edits of no known setting; or unknown, with the closest section and its first patch that
differs.

  -p, --patch-file PATH   patch file                   (default: patchData.ini)
  -c, --offsets PATH      custom offsets file          (default: customOffsets.ini)
  -h, --help

Exit status: 0 identified, 1 unknown or a file cannot be read, 2 usage error.
These maintainers' commands speak English.
)";

// lint: one finding a line, "file:line: severity: text", or "file: severity: text".
inline constexpr const char* kFindingAt = "%s:%u: %s: %s";          // file, line, severity, text
// For a finding that belongs to the file as a whole, such as one that cannot be opened, so there
// is no line number to give.
inline constexpr const char* kFindingInFile = "%s: %s: %s";         // file, severity, text
inline constexpr const char* kCannotOpen = "cannot be opened: %s";  // system's reason
inline constexpr const char* kCannotRead = "cannot be read: %s";    // system's reason
// This line number counts within the section, whereas the %u of kFindingAt counts within the file,
// so one finding can show two different numbers for the same line.
inline constexpr const char* kInvalidPatchLine =
    "invalid patch line %i of section [%s]: %s";  // line in the section, section, reason
// The second argument is the message with which the job itself stops, so that the maintainer can
// recognise it when a player quotes it.
inline constexpr const char* kTooManyOffsets =
    "section [%s] has more offset lines than the 8 edits, and the job stops with \"%s\"";
inline constexpr const char* kLastLineUnended =
    "the last line has no line end, so it is never read";
// The full name comes first, then its first 9 characters: ABCDEFGHIJK reads as ABCDEFGHI.
inline constexpr const char* kNameTooLong =
    "section name [%s] is longer than 9 characters: it reads as [%s]";  // full name, read name
inline constexpr const char* kNameUnclosed =
    "'[' without ']' on its line: it starts a section header that reads as [%s]";  // name
inline constexpr const char* kNonAsciiName =
    "section name [%s] holds bytes outside ASCII: only a name typed in the same code page "
    "matches it";  // name
inline constexpr const char* kSameName =
    "section [%s] is never reached: the header on line %u has the same name";
// For headers that differ only after the 9th character: [US 1.02D A] and [US 1.02D B] both read as
// "US 1.02D " with its trailing space, so the later one cannot be told from the earlier.
inline constexpr const char* kSameFirstNine =
    "section [%s] is never reached: the header on line %u has the same first 9 characters";
inline constexpr const char* kBracketMidLine =
    "'[' in the middle of a line starts the section header [%s]";  // name
// The new header's name comes first and the section that it cuts short second; swapped arguments
// would still format, but blame the wrong section.
inline constexpr const char* kBracketCutsSection =
    "'[' in the middle of a line starts the section header [%s] and ends section [%s] here: "
    "the text before it is never read";  // name, section cut short
inline constexpr const char* kBracketEndsFile =
    "'[' without ']' after it: it ends section [%s] here, and the text after it is never "
    "read";  // section cut short
// With 000BB108 after an empty line, the line feed and 000BB10 fill the 8 characters, and the last
// digit is left over for what is read next.
inline constexpr const char* kEmptyLineBeforePatch =
    "empty line in section [%s]: the next patch line reads its line end into its offset "
    "field, which holds 8 characters in all";  // section
inline constexpr const char* kNulLine =
    "this line of section [%s] is never read: a line of the section ends in a NUL byte, and "
    "the job does not count such lines";  // section
inline constexpr const char* kOverlap =
    "patch %i overlaps patch %i (line %u): both verify their old bytes, and patch %i's new "
    "bytes are written last";  // later, earlier, its line, later
inline constexpr const char* kNoChange =
    "patch %i changes nothing: its old and new bytes are equal";  // patch
inline constexpr const char* kNoPatchLines =
    "section [%s] has no patch lines, and the job stops with \"%s\"";  // section, message
inline constexpr const char* kNoOffsetNumber =
    "offset line %i of section [%s] has no hexadecimal number in its first 8 characters: edit "
    "%i keeps its built-in offset";  // line, section, edit
// A line that starts with 000BB1080 reads as 000BB108: the ninth digit is dropped, which moves the
// edit to another place than the line seems to say.
inline constexpr const char* kOffsetDigitsGoOn =
    "offset line %i of section [%s]: only the first 8 characters are read, and its digits go "
    "on after them; it reads as %08X";  // line, section, offset
// Takes the same arguments as the next text, but the file named here is the custom offsets file,
// and there it is the patch file.
inline constexpr const char* kPatchSectionWithoutOffsets =
    "section [%s] is not in %s: a job with it stops before it patches";  // section, file
inline constexpr const char* kOffsetsSectionWithoutPatch =
    "section [%s] is not in %s: no job can use it";  // section, file
inline constexpr const char* kLoneCarriageReturn =
    "carriage return without a line feed: the readers take it for an ordinary character";
inline constexpr const char* kSectionMatches = "section [%s] matches %s";  // section, exe
inline constexpr const char* kSectionDiffers =
    "section [%s] does not match %s: patch %i (line %u) differs";  // section, exe, patch, line
// A 64-bit size type is not unsigned long long on every platform, so a size needs a cast to match
// %llu.
inline constexpr const char* kPastEnd =
    "patch %i reaches past the end of %s (%llu bytes)";  // patch, exe, size
// The second slot depends on the platform through kSystemText. Where that is UTF-8, a marked UTF-8
// file gives the same encoding in both slots, and only the mark is gone.
inline constexpr const char* kReadWithMark =
    "%s with a byte-order mark: read as the same text in %s";  // encoding, kSystemText
inline constexpr const char* kUtf16LE = "UTF-16 LE";
inline constexpr const char* kUtf16BE = "UTF-16 BE";
inline constexpr const char* kUtf8 = "UTF-8";
// What the readers decode a file with a byte-order mark into.
inline constexpr const char* kSystemText = kWindows ? "the system's code page" : "UTF-8";
// UTF-16 is read two bytes at a time: 5 bytes give two whole units and one byte with no partner.
inline constexpr const char* kOddByteCount =
    "UTF-16 of an odd number of bytes: the last byte is half a character, and reads as '?'";
// A typed name cannot match either, because such characters already fail the conversion to
// platform bytes, as checkDiffOptions does with toPlatformBytes.
inline constexpr const char* kUnwritableName =
    "section name [%s] holds characters that %s cannot write (read as '?'): no name typed "
    "can match it, so no job can choose it";  // name, kSystemText
// The two arguments belong together: LE goes with "after" and BE with "before". The letter A is 41
// 00 in little-endian order, with the NUL after it, and 00 41 in big-endian order, with the NUL
// before it.
inline constexpr const char* kLooksLikeUtf16 =
    "this looks like UTF-16 %s without a byte-order mark (a NUL byte %s nearly every "
    "character): the job reads it byte for byte and finds none of its sections; save it with "
    "a byte-order mark, or in single bytes";  // LE or BE, after or before

// diff
inline constexpr const char* kCannotWrite = "Cannot write %s: %s";  // file, system's reason
// Writing replaces the output file, so an output that is also an input would destroy the data
// being compared.
inline constexpr const char* kOutputIsInput =
    "--output %s names %s, which diff reads: give it another file";  // output, input
inline constexpr const char* kSizesDiffer =
    "%s is %llu bytes and %s is %llu bytes: a patch cannot change a file's size";
// Eight hexadecimal digits end at FFFFFFFF, which is the last byte of a file of exactly 4 GiB.
// Such a file still fits; one byte more has no offset.
inline constexpr const char* kTooLarge =
    "%s is larger than 4 GiB, past what a patch line's offset can reach";  // file
// For a file that got shorter while diff read it.
inline constexpr const char* kReadFailed = "Error reading %s";  // file
inline constexpr const char* kIdentical = "%s and %s are identical: there are no patch lines";

// identify
inline constexpr const char* kTarget = "%s is the unpatched target of section [%s].";
// The arguments are file, section, resolution and the world-map value. The value is an int here,
// and the next text leaves it out.
inline constexpr const char* kCopySlowed =
    "%s is a copy patched with section [%s] at %s, with the world map slowed to %d.";
inline constexpr const char* kCopyNotSlowed =
    "%s is a copy patched with section [%s] at %s, with the world map not slowed.";
// The last slot takes one of the three reasons below, which have no full stop of their own because
// this text adds it. kEditPastEnd needs its edit number filled in first.
inline constexpr const char* kUnknownEdits =
    "%s holds the main patch of [%s] with edits of no known setting: %s.";  // file, section, why
inline constexpr const char* kEditPastEnd = "edit %i lies past the end of the file";
inline constexpr const char* kNoResolution = "edits 1 to 6 hold no resolution of the table";
inline constexpr const char* kNoWorldMap = "edits 7 and 8 hold no world-map setting";
// Takes seven arguments: file, state, section, matching patches, all patches, number of the first
// mismatch and its offset. The state is kStateTarget or kStateMainPatch. A sample section has 11
// patches, so one damaged patch gives 10 of 11.
inline constexpr const char* kUnknown =
    "%s is unknown. Closest: the %s of section [%s], where %i of %i patches match; patch %i, "
    "at offset %08X, is the first that does not.";  // file, state, section, counts, patch
inline constexpr const char* kStateTarget = "unpatched target";
inline constexpr const char* kStateMainPatch = "main patch";
// Used when not even one patch matches, since then no section is closer than another.
inline constexpr const char* kUnknownNothingClose =
    "%s is unknown: it holds the bytes of no patch of %s.";  // file, patch file
// Begins with the job's own message and adds what identify does instead of stopping.
inline constexpr const char* kOffsetsNotUsed =
    "%s; the edits are looked for at their built-in offsets";  // the job's message

}  // namespace maintainerMsg
