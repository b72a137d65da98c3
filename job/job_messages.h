#pragma once

#include "lang/translatable.h"

// Every text the patch job itself can show, written once. Arguments are noted beside each.
namespace msg {

inline constexpr const char* kNoCustomSection = N_("You must specify a section to use.");
inline constexpr const char* kNoOffsetFile = N_("Could not find offset file data \"%s\"");  // file
inline constexpr const char* kNoOffsetSection =
    N_("Unable to find version information in file \"%s\", section [%s]");  // file, section
inline constexpr const char* kTooManyOffsets =
    N_("%i offsets found, but only %i patches found to edit");  // lines, records

// A section name given on a command line: the player's --edition, or diff's --section.
inline constexpr const char* kNotInCodePage =
    N_("%s: %s holds characters that the system's code page, in which data files name their "
       "sections, does not have");  // option, text

}  // namespace msg
