#pragma once

#include <functional>
#include <string>
#include <vector>

// The language to show, as the name of one of `available` catalogues, or "" for English.
// `preferred` holds language tags, most wanted first, as systems and browsers write them:
// "de-DE", "fr_CA.UTF-8", "zh-Hant-TW", "en". The first tag that a catalogue serves wins, its
// own region's before its language's ("fr_CA" takes fr_CA, else fr); Chinese in the
// traditional script (zh-Hant, or the regions TW, HK and MO) takes zh_TW. A tag of English,
// "C" or "POSIX" chooses English; tags that nothing serves are passed over. An explicit choice
// (an option, a setting) is the only tag, or the first.
std::string chooseLanguage(const std::vector<std::string>& preferred,
                           const std::vector<std::string>& available);

// The preferred languages in POSIX variables, as gettext reads them: the colon-separated list
// in LANGUAGE, else the locale of the first set of LC_ALL, LC_MESSAGES and LANG. As gettext
// does, LANGUAGE counts only where that locale is set and is neither "C" nor "POSIX".
// `variable` returns a variable's value, or nullptr when it is not set.
std::vector<std::string> preferredLanguagesIn(
    const std::function<const char*(const char*)>& variable);

// The system's preferred languages, most wanted first: on Windows the colon-separated list in
// LANGUAGE, if set, then the user's preferred UI languages; elsewhere preferredLanguagesIn()
// the environment.
std::vector<std::string> systemPreferredLanguages();
