#pragma once

// The texts the dialog code puts on screen itself, written once. The labels of the controls
// are in the resource script.
namespace ui {

// What the custom section edit holds until the player types a section name.
inline constexpr const char* kDefaultCustomSection = "other";

// After the words on a folder that takes no new files: the offer to start again.
inline constexpr const char* kStartAsAdministrator = "Start Kesmora Patcher again as administrator?";

inline constexpr const char* kAboutText =
    "There are too many bugs with higher resolutions\r\n"
    "  in kesmora to be able to play with this patch.\r\n"
    "\r\n"
    " Updates can probably be found at the following\r\n"
    "    https://kesmora-patcher.example/\r\n"
    "    https://kesmora-patcher.example/patch-data/";

}  // namespace ui
