#include "lang/translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_messages.h"
#include "lang/built_in_catalogues.h"
#include "lang/mo_catalogue.h"

namespace {

// Leaves English in use after each test, as a program starts.
class TranslationTest : public testing::Test {
protected:
    void TearDown() override { useLanguage(""); }
};

TEST_F(TranslationTest, EveryCatalogueOfPoIsBuiltIn) {
    std::vector<std::string> onDisk;
    for (const auto& entry : std::filesystem::directory_iterator(KESMORA_PO_DIR)) {
        if (entry.path().extension() == ".po") onDisk.push_back(entry.path().stem().string());
    }
    std::sort(onDisk.begin(), onDisk.end());
    ASSERT_FALSE(onDisk.empty());
    EXPECT_EQ(builtInLanguages(), onDisk);
    for (const BuiltInCatalogue& catalogue : builtInCatalogues()) {
        SCOPED_TRACE(std::string(catalogue.language));
        EXPECT_TRUE(MoCatalogue(catalogue.bytes).valid());
    }
}

TEST_F(TranslationTest, EnglishIsTheTextItself) {
    const char* english = cliMsg::kStatusMatches;
    EXPECT_EQ(translated(english), english);
    for (const std::string& language : builtInLanguages()) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(useLanguage(language));
        const std::string shown = translated(english);
        EXPECT_NE(shown, english);
        EXPECT_FALSE(shown.empty());
        const char* absent = "A text that no catalogue holds";
        EXPECT_EQ(translated(absent), absent);
        EXPECT_STREQ(translated(""), "");
        ASSERT_TRUE(useLanguage(""));
        EXPECT_EQ(translated(english), english);
    }
}

TEST_F(TranslationTest, ALanguageWithoutACatalogueLeavesEnglish) {
    const char* english = cliMsg::kStatusMatches;
    for (const char* language : {"xx", "en", "de_DE", "DE"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(useLanguage(builtInLanguages().front()));
        EXPECT_FALSE(useLanguage(language));
        EXPECT_EQ(translated(english), english);
    }
}

}  // namespace
