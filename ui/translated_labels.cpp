#include "ui/translated_labels.h"

#include <cstddef>
#include <cstring>

#include "lang/translation.h"
#include "ui/control_ids.h"
#include "ui/control_labels.h"
#include "ui/ui_texts.h"

namespace {

template <std::size_t count>
void showLabels(WindowHandle dialog, const ui::ControlLabel (&labels)[count]) {
    for (const ui::ControlLabel& label : labels) {
        const char* text = translated(label.english);
        // A label that reads the same in the language keeps the template's text and width.
        if (std::strcmp(text, label.english) == 0) continue;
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
    if (std::strcmp(caption, ui::kAboutCaption) != 0) windowSystem::setWindowText(aboutBox, caption);
    showLabels(aboutBox, ui::kAboutBoxLabels);
}
