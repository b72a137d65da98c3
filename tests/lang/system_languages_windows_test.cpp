#include <gtest/gtest.h>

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

}  // namespace
