#pragma once

// Every text the patch job itself can show, written once. Arguments are noted beside each.
namespace msg {

inline constexpr const char* kNoCustomSection = "You must specify a section to use.";
inline constexpr const char* kNoOffsetFile = "Could not find offset file data \"%s\"";  // file
inline constexpr const char* kNoOffsetSection =
    "Unable to find version information in file \"%s\", section [%s]";  // file, section
inline constexpr const char* kTooManyOffsets =
    "%i offsets found, but only %i patches found to edit";  // lines, records

}  // namespace msg
