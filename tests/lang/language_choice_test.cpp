/*
 * Checks the two steps that lead from a user's settings to a catalogue, each with a table of
 * cases. preferredLanguagesIn turns the locale variables into a list of tags, best first, and
 * chooseLanguage matches such a list against the catalogues at hand. Both get all their input as
 * arguments, so the tests neither read nor change the environment of the process.
 */
#include "lang/language_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Tags = std::vector<std::string>;

// Catalogue names join language and region with an underscore, while the preferred tags may use a
// hyphen or other case.
const Tags kShipped = {"de", "fr", "zh_TW"};

// An empty `chosen` means the built-in English, whether English was asked for or nothing matched.
// The difference shows in what follows: "en-US" ends the search before "de-DE", while "zh-CN" is
// passed over and "zh-TW" still gets its turn.
struct Choice {
    Tags preferred;
    Tags available;
    std::string chosen;
};

// Tags as Windows, browsers and POSIX locales write them.
const Choice kChoices[] = {
    {{"de-DE"}, kShipped, "de"},
    {{"fr_CA.UTF-8"}, kShipped, "fr"},
    {{"de_AT@euro"}, kShipped, "de"},
    {{"DE-de"}, kShipped, "de"},
    {{"de@euro"}, kShipped, "de"},
    {{"de-u-co-phonebk"}, kShipped, "de"},
    // What follows a one-letter subtag is no region.
    {{"fr-x-ca"}, {"fr", "fr_CA"}, "fr"},
    {{"fr"}, kShipped, "fr"},
    // A region's own catalogue before its language's.
    {{"fr-CA"}, {"fr", "fr_CA"}, "fr_CA"},
    {{"fr-FR"}, {"fr", "fr_CA"}, "fr"},
    {{"pt-BR"}, {"pt_BR"}, "pt_BR"},
    {{"pt"}, {"pt_BR"}, ""},
    // Chinese: the traditional script, or its regions, takes zh_TW; the simplified none.
    {{"zh-TW"}, kShipped, "zh_TW"},
    {{"zh_TW.UTF-8"}, kShipped, "zh_TW"},
    {{"zh-HK"}, kShipped, "zh_TW"},
    {{"zh_MO"}, kShipped, "zh_TW"},
    {{"zh-Hant"}, kShipped, "zh_TW"},
    {{"zh-Hant-HK"}, kShipped, "zh_TW"},
    {{"zh-CN"}, kShipped, ""},
    {{"zh-Hans-HK"}, kShipped, ""},
    {{"zh"}, kShipped, ""},
    {{"zh-CN", "zh-TW"}, kShipped, "zh_TW"},
    // The first that a catalogue serves; English, C and POSIX serve themselves.
    {{"ja-JP", "ko", "fr-FR", "de"}, kShipped, "fr"},
    {{"en-US", "de-DE"}, kShipped, ""},
    {{"en"}, kShipped, ""},
    {{"C"}, kShipped, ""},
    {{"C.UTF-8", "de"}, kShipped, ""},
    {{"POSIX"}, kShipped, ""},
    {{"", "de"}, kShipped, "de"},
    {{"ja", "ko"}, kShipped, ""},
    {{}, kShipped, ""},
    {{"de"}, {}, ""},
    // A made-up catalogue serves as the shipped ones do.
    {{"xx-YY"}, {"de", "xx"}, "xx"},
};

TEST(LanguageChoiceTest, TheFirstLanguageThatACatalogueServes) {
    for (const Choice& c : kChoices) {
        std::string trace;
        // The quotes make an empty tag visible in a failure message.
        for (const std::string& tag : c.preferred)
            trace += "\"" + tag + "\" ";
        SCOPED_TRACE(trace);
        EXPECT_EQ(chooseLanguage(c.preferred, c.available), c.chosen);
    }
}

struct Environment {
    const char* what;
    std::map<std::string, std::string> variables;
    Tags preferred;
};

// The first non-empty one of LC_ALL, LC_MESSAGES and LANG is the locale. If there is none, or it
// is exactly C or POSIX, the answer is "C" and LANGUAGE is ignored; "C.UTF-8" does not count as
// such. Otherwise a LANGUAGE with entries replaces the locale. Codesets stay in the tags here, as
// chooseLanguage copes with them.
const Environment kEnvironments[] = {
    {"nothing set", {}, {"C"}},
    {"LANG", {{"LANG", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}},
    {"LC_MESSAGES before LANG",
     {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}},
     {"fr_FR.UTF-8"}},
    {"LC_ALL before both",
     {{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "zh_TW.UTF-8"}},
     {"zh_TW.UTF-8"}},
    {"an empty one is passed over",
     {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "fr_FR"}},
     {"fr_FR"}},
    {"LANGUAGE before the locale", {{"LANGUAGE", "fr:de"}, {"LANG", "en_US.UTF-8"}}, {"fr", "de"}},
    {"LANGUAGE's empty entries", {{"LANGUAGE", "::de:"}, {"LANG", "en_US"}}, {"de"}},
    {"LANGUAGE empty", {{"LANGUAGE", ""}, {"LANG", "de_DE"}}, {"de_DE"}},
    {"LANGUAGE under LANG=C", {{"LANGUAGE", "fr"}, {"LANG", "C"}}, {"C"}},
    {"LANGUAGE under LC_ALL=POSIX",
     {{"LANGUAGE", "fr"}, {"LC_ALL", "POSIX"}, {"LANG", "de_DE"}},
     {"C"}},
    {"LANGUAGE with no locale", {{"LANGUAGE", "fr"}}, {"C"}},
    {"LANGUAGE under C.UTF-8", {{"LANGUAGE", "fr"}, {"LANG", "C.UTF-8"}}, {"fr"}},
};

TEST(LanguageChoiceTest, PosixVariablesInGettextsOrder) {
    for (const Environment& c : kEnvironments) {
        SCOPED_TRACE(c.what);
        // Answers as getenv does: null for a variable that is not set, an empty string for one set
        // to nothing. The pointers stay valid because the table outlives the call.
        const auto variable = [&](const char* name) -> const char* {
            const auto found = c.variables.find(name);
            return found == c.variables.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(preferredLanguagesIn(variable), c.preferred);
    }
}

}  // namespace
