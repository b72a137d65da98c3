#include "ui/translated_labels.h"

#include <cstddef>

#include "lang/translation.h"
#include "ui/control_ids.h"
#include "ui/control_labels.h"
#include "ui/ui_texts.h"

namespace {

template <std::size_t count>
void showLabels(WindowHandle dialog, const ui::ControlLabel (&labels)[count]) {
    for (const ui::ControlLabel& label : labels) {
        const char* text = translated(label.english);
        // translated() hands back its argument itself where it has no translation.
        if (text == label.english) continue;
        windowSystem::setControlText(dialog, label.id, text);
        windowSystem::widenToFitText(dialog, label.id);
    }
}

}  // namespace

void showMainDialogLabels(WindowHandle dialog) {
    showLabels(dialog, ui::kMainDialogLabels);
}

void showAboutBoxTexts(WindowHandle aboutBox) {
    windowSystem::setControlText(aboutBox, IDC_ABOUT_TEXT, translated(ui::kAboutText));
    const char* caption = translated(ui::kAboutCaption);
    if (caption != ui::kAboutCaption) windowSystem::setWindowText(aboutBox, caption);
    showLabels(aboutBox, ui::kAboutBoxLabels);
}
