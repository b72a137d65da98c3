#pragma once

#include "lang/translatable.h"
#include "ui/control_ids.h"

// The dialogs' labels as the resource script writes them, so that xgettext finds them and the
// dialogs can show their translations. Edition names, resolutions and the program's name are
// no labels here: they stay as they are in every language.
namespace ui {

struct ControlLabel {
    int id;  // the control's identifier in its dialog
    const char* english;
};

// The identifier of the About box's OK button: the system's IDOK.
inline constexpr int kOkButtonId = 1;

inline constexpr ControlLabel kMainDialogLabels[] = {
    {IDC_PATCH, N_("&Patch")},
    {IDC_SLOW_WORLD_MAP, N_("Slow Down World Map")},
    {IDC_RESOLUTION_GROUP, N_("Resolution")},
    {IDC_WORLD_MAP_GROUP, N_("World Map")},
    {IDC_QUIT, N_("&Quit")},
    {IDC_VERSION_GROUP, N_("Version")},
};

inline constexpr ControlLabel kAboutBoxLabels[] = {
    {kOkButtonId, N_("OK")},
};

// The About box's caption.
inline constexpr const char* kAboutCaption = N_("About Kesmora Patcher");

}  // namespace ui
