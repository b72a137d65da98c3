#include "ui/translated_labels.h"

#include <cstddef>
#include <cstring>

#include "lang/translation.h"
#include "ui/control_ids.h"
#include "ui/control_labels.h"
#include "ui/ui_texts.h"

namespace {

// Shows the translation of each of `labels` that the language has; returns how many it has.
template <std::size_t count>
int showLabels(WindowHandle dialog, const ui::ControlLabel (&labels)[count]) {
    int shown = 0;
    for (const ui::ControlLabel& label : labels) {
        const char* text = translated(label.english);
        // A label that reads the same in the language keeps the template's text and width.
        if (std::strcmp(text, label.english) == 0) continue;
        windowSystem::setControlText(dialog, label.id, text);
        windowSystem::widenToFitText(dialog, label.id);
        ++shown;
    }
    return shown;
}

}  // namespace

void showMainDialogLabels(WindowHandle dialog) {
    // The custom section's radio button shows only its glyph, the edit beside it being its
    // label; a translated dialog's font may give it room to show some of its template's text.
    if (showLabels(dialog, ui::kMainDialogLabels) > 0)
        windowSystem::setControlText(dialog, IDC_CUSTOM_VERSION, "");
}

void showAboutBoxTexts(WindowHandle aboutBox) {
    const char* aboutText = translated(ui::kAboutText);
    windowSystem::setControlText(aboutBox, IDC_ABOUT_TEXT, aboutText);
    // A translated text's lines may be longer than the English ones that the box was made for.
    if (std::strcmp(aboutText, ui::kAboutText) != 0)
        windowSystem::widenToFitText(aboutBox, IDC_ABOUT_TEXT);
    const char* caption = translated(ui::kAboutCaption);
    if (std::strcmp(caption, ui::kAboutCaption) != 0)
        windowSystem::setWindowText(aboutBox, caption);
    showLabels(aboutBox, ui::kAboutBoxLabels);
}
