// The command line in the player's language: chosen from the environment as gettext chooses,
// or with --language, and English for the maintainers' commands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_messages.h"
#include "engine/messages.h"
#include "engine/report.h"
#include "lang/translation.h"
#include "support/cli_run.h"
#include "support/command_line_fixture.h"

namespace {

using testing_support::CliRun;
using testing_support::runKesmoraPatch;

// The edition number for startOver. It gives a folder whose game matches the US section, so the
// list of editions shows a match for US and a mismatch for UK.
constexpr int kUs = 0;

// Sets the locale's variables for one test, and puts back those the suite runs under.
class CliLanguageTest : public testing_support::CommandLineFixture {
protected:
    // Each value is copied before its variable is unset, because the pointer from getenv need not
    // stay valid once the environment changes.
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // The flag keeps an unset variable apart from one set to an empty text, and the
            // fallback keeps std::string from being built from a null pointer.
            saved_.emplace_back(value != nullptr, value ? value : "");
            unsetenv(name);
        }
        folder.startOver(kUs);
    }
    // The language is reset as well as the environment, since the runs share this process and a
    // language left in use would reach the next test.
    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i].first) {
                setenv(kVariables[i], saved_[i].second.c_str(), 1);
            } else {
                unsetenv(kVariables[i]);
            }
        }
        useLanguage("");
    }

    // `english` formatted in `language`, as the command line should print it.
    template <typename... Args>
    static std::string in(const char* language, const char* english, Args... args) {
        // The language in use is state outside this function, so it is switched only around the
        // lookup, and the result is copied into text before it is switched back.
        useLanguage(language);
        std::string text;
        if constexpr (sizeof...(Args) == 0) {
            text = translated(english);
        } else {
            text = formatText(english, args...);
        }
        useLanguage("");
        return text;
    }

    // TearDown pairs saved_[i] with kVariables[i], so the order here must be the order in which
    // SetUp saves.
    static constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<bool, std::string>> saved_;
};

// The catalogues translate these already; each case must show the language it asks for.
TEST_F(CliLanguageTest, TheEnvironmentOrTheOptionChoosesTheLanguage) {
    struct Case {
        const char* what;
        const char* languageVariable;  // LANGUAGE, or nullptr
        const char* lang;              // LANG
        std::vector<std::string> options;
        const char* expected;  // the language shown
    };
    // Where an option competes with LANGUAGE=de, the expected language is never German, so a run
    // that ignored the option would fail its row.
    const Case cases[] = {
        {"LANGUAGE", "de", "de_DE.UTF-8", {}, "de"},
        {"LANG alone, a region of the language", nullptr, "fr_CA.UTF-8", {}, "fr"},
        {"Chinese in the traditional script", nullptr, "zh_TW.UTF-8", {}, "zh_TW"},
        {"LANGUAGE without a locale counts for nothing", "de", "C", {}, ""},
        {"--language before the environment", "de", "de_DE.UTF-8", {"--language=fr"}, "fr"},
        {"--language as two words", "de", "de_DE.UTF-8", {"--language", "zh-Hant"}, "zh_TW"},
        {"--language=en", "de", "de_DE.UTF-8", {"--language=en"}, ""},
        {"a language without a catalogue", nullptr, "de_DE.UTF-8", {"--language=xx"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.languageVariable) setenv("LANGUAGE", c.languageVariable, 1);
        setenv("LANG", c.lang, 1);
        std::vector<std::string> args = c.options;
        // The command goes last so that args.back() can replace it below while the row's language
        // options stay in front.
        args.push_back("--list-editions");
        const CliRun list = runKesmoraPatch(args);
        // The status is translated by itself first, then put into the translated section line as
        // its argument.
        const std::string matches = in(c.expected, cliMsg::kStatusMatches);
        const std::string mismatch = in(c.expected, cliMsg::kStatusMainMismatch, 1);
        // Only the US and UK lines are compared: the text is cut where the GR section begins.
        EXPECT_EQ(list.out.substr(0, list.out.find("[GR")),
                  in(c.expected, cliMsg::kSectionLine, "US 1.02D", matches.c_str()) + "\n" +
                      in(c.expected, cliMsg::kSectionLine, "UK 1.02E", mismatch.c_str()) + "\n");
        // The same language options now go with a dry run on a missing patch file, which checks an
        // error message on the other stream.
        args.back() = "--dry-run";
        args.push_back("-p");
        args.push_back("missing.ini");
        const CliRun missing = runKesmoraPatch(args);
        EXPECT_EQ(missing.status, 1);
        EXPECT_EQ(missing.err.substr(0, missing.err.find('\n')),
                  in(c.expected, msg::kPatchFileNotFound, "missing.ini"));
        // A later row with a null languageVariable sets nothing, so a value left here would decide
        // its language. LANG needs no such step, as each row overwrites it.
        unsetenv("LANGUAGE");
    }
}

TEST_F(CliLanguageTest, EnglishIsTodaysBytesAndTheTestedTextsAreTranslated) {
    // Without these, the test above could pass with every language English.
    for (const char* language : {"de", "fr", "zh_TW"}) {
        SCOPED_TRACE(language);
        EXPECT_NE(in(language, cliMsg::kStatusMatches), cliMsg::kStatusMatches);
        EXPECT_NE(in(language, msg::kPatchFileNotFound, "x"),
                  formatText(msg::kPatchFileNotFound, "x"));
    }
    // SetUp has unset LANGUAGE, so this run gives the English text that the German environment
    // with --language=en must reproduce.
    setenv("LANG", "C.UTF-8", 1);
    const CliRun english = runKesmoraPatch({"--help"});
    setenv("LANGUAGE", "de", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(runKesmoraPatch({"--language=en", "--help"}).out, english.out);
    std::string languages;
    for (const std::string& language : builtInLanguages())
        languages += (languages.empty() ? "" : ", ") + language;
    EXPECT_EQ(runKesmoraPatch({"--help"}).out, in("de", cliMsg::kUsage, languages.c_str()));
    EXPECT_NE(english.out.find(" en, " + languages + ", or "), std::string::npos);
}

// Their texts and the job's readers' messages among them.
TEST_F(CliLanguageTest, TheMaintainersCommandsSpeakEnglish) {
    setenv("LANG", "C.UTF-8", 1);
    const CliRun english = runKesmoraPatch({"identify", "Kesmora.exe", "-p", "missing.ini"});
    // Two empty outputs would also be equal, so the comparison below needs an error message to
    // work on.
    ASSERT_FALSE(english.err.empty());
    setenv("LANGUAGE", "de", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    const CliRun german = runKesmoraPatch({"identify", "Kesmora.exe", "-p", "missing.ini"});
    EXPECT_EQ(german.err, english.err);
    EXPECT_EQ(german.out, english.out);
    EXPECT_EQ(german.status, english.status);
}

}  // namespace
