#include "ui/translated_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/translation.h"
#include "support/dialog_fixture.h"
#include "ui/control_ids.h"
#include "ui/control_labels.h"
#include "ui/ui_texts.h"

namespace {

using TranslatedLabelsTest = DialogFixture;
using fakeWindowSystem::Control;

std::string textOf(WindowHandle window, int id) {
    return fakeWindowSystem::state().texts[{window, id}];
}

// English leaves the template's labels and caption alone: the English dialog is today's.
TEST_F(TranslatedLabelsTest, EnglishTouchesNoLabel) {
    useLanguage("");
    int about = 0;
    showMainDialogLabels(g_hDialog);
    showAboutBoxTexts(&about);
    EXPECT_TRUE(state().widened.empty());
    EXPECT_TRUE(state().windowTexts.empty());
    ASSERT_EQ(state().texts.size(), 1u);
    EXPECT_EQ(textOf(&about, IDC_ABOUT_TEXT), ui::kAboutText);
}

// In each language, every label that the catalogue translates, and only those, shows its
// translation and is widened to fit it.
TEST_F(TranslatedLabelsTest, EachLanguageShowsTheTranslatedLabels) {
    for (const std::string& language : builtInLanguages()) {
        SCOPED_TRACE(language);
        fakeWindowSystem::reset();
        ASSERT_TRUE(useLanguage(language));
        int about = 0;
        showMainDialogLabels(g_hDialog);
        showAboutBoxTexts(&about);
        std::vector<Control> translatedControls;
        for (const ui::ControlLabel& label : ui::kMainDialogLabels) {
            SCOPED_TRACE(label.english);
            const std::string translation = translated(label.english);
            if (translation == label.english) {
                EXPECT_EQ(state().texts.count({g_hDialog, label.id}), 0u);
            } else {
                EXPECT_EQ(textOf(g_hDialog, label.id), translation);
                translatedControls.push_back({g_hDialog, label.id});
            }
        }
        if (translated(ui::kAboutText) != std::string(ui::kAboutText))
            translatedControls.push_back({&about, IDC_ABOUT_TEXT});
        for (const ui::ControlLabel& label : ui::kAboutBoxLabels) {
            if (translated(label.english) != std::string(label.english)) {
                EXPECT_EQ(textOf(&about, label.id), translated(label.english));
                translatedControls.push_back({&about, label.id});
            }
        }
        EXPECT_EQ(state().widened, translatedControls);
        // The custom section's radio button shows its glyph only, whatever the font's width.
        ASSERT_EQ(state().texts.count({g_hDialog, IDC_CUSTOM_VERSION}), 1u);
        EXPECT_EQ(textOf(g_hDialog, IDC_CUSTOM_VERSION), "");
        EXPECT_EQ(textOf(&about, IDC_ABOUT_TEXT), translated(ui::kAboutText));
        const std::string caption = translated(ui::kAboutCaption);
        EXPECT_EQ(state().windowTexts.count(&about), caption == ui::kAboutCaption ? 0u : 1u);
        if (caption != ui::kAboutCaption) {
            EXPECT_EQ(state().windowTexts[&about], caption);
        }
    }
    useLanguage("");
}

// A translator rewords the About text, but the addresses where updates are found stay.
TEST_F(TranslatedLabelsTest, EveryAboutTextHoldsBothAddresses) {
    for (const std::string& language : builtInLanguages()) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(useLanguage(language));
        const std::string about = translated(ui::kAboutText);
        for (const char* address : {"https://kesmora-patcher.example/\r\n",
                                    "https://kesmora-patcher.example/patch-data/"}) {
            EXPECT_NE(about.find(address), std::string::npos) << address;
        }
    }
    useLanguage("");
}

}  // namespace
