#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lang/language_choice.h"
#include "lang/translation.h"

namespace {

// Wine takes the user's UI language from the locale that the test runs under (LC_ALL, set
// in tests/CMakeLists.txt), as Windows from its settings.
TEST(SystemLanguagesWindowsTest, TheUsersPreferredUiLanguages) {
    const std::vector<std::string> languages = systemPreferredLanguages();
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages.front(), KESMORA_EXPECTED_UI_LANGUAGE);
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        EXPECT_FALSE(language.empty());
        EXPECT_EQ(language.find('\0'), std::string::npos);
    }
    EXPECT_EQ(chooseLanguage(languages, builtInLanguages()), "fr");
}

// As gettext's programs on Windows: LANGUAGE's list, empty entries passed over, comes before
// the UI languages, which still follow.
TEST(SystemLanguagesWindowsTest, LanguageComesFirst) {
    ASSERT_EQ(_wputenv_s(L"LANGUAGE", L"de::zh_TW"), 0);
    const std::vector<std::string> languages = systemPreferredLanguages();
    ASSERT_EQ(_wputenv_s(L"LANGUAGE", L""), 0);
    ASSERT_GE(languages.size(), 3u);
    EXPECT_EQ(languages[0], "de");
    EXPECT_EQ(languages[1], "zh_TW");
    EXPECT_EQ(languages[2], KESMORA_EXPECTED_UI_LANGUAGE);
    EXPECT_EQ(chooseLanguage(languages, builtInLanguages()), "de");
}

}  // namespace
