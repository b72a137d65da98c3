#include "lang/translation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
    const std::string shipped = builtInLanguages().front();
    std::string upper = shipped;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // English has no catalogue, nor the region ZZ; the names are the files', in their case.
    for (const std::string& language : {std::string("en"), shipped + "_ZZ", upper}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(useLanguage(shipped));
        EXPECT_FALSE(useLanguage(language));
        EXPECT_EQ(translated(english), english);
    }
}

}  // namespace
