#pragma once

#include "ui/window_system.h"

// Shows, in the language in use, the labels of the main dialog's controls, each widened where
// its translation needs more room. Leaves every control whose label has no translation as the
// resource script made it, so the English dialog is the template's alone.
void showMainDialogLabels(WindowHandle dialog);

// Shows the About box's text, and its caption and OK button in the language in use, as
// showMainDialogLabels does.
void showAboutBoxTexts(WindowHandle aboutBox);
