#pragma once

#include "lang/translatable.h"

// The texts the dialog code shows itself, written once. Control labels are in the resource
// script.
namespace ui {

// The custom section edit's text until the player types a section name.
inline constexpr const char* kDefaultCustomSection = "other";

// Follows the advice for a folder that refuses new files.
inline constexpr const char* kStartAsAdministrator = N_("Start Kesmora Patcher again as administrator?");

inline constexpr const char* kAboutText =
    N_("There are too many bugs with higher resolutions\r\n"
       "  in kesmora to be able to play with this patch.\r\n"
       "\r\n"
       " Updates can probably be found at the following\r\n"
       "    https://kesmora-patcher.example/\r\n"
       "    https://kesmora-patcher.example/patch-data/");

}  // namespace ui
