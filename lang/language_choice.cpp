#include "lang/language_choice.h"

#include <cctype>
#include <string_view>

namespace {

// A tag's parts that choose a catalogue, in their usual letter case: "zh", "Hant", "TW".
struct LanguageTag {
    std::string language;
    std::string script;
    std::string region;
};

std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

bool allLetters(std::string_view text) {
    for (char c : text) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool allDigits(std::string_view text) {
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Reads a BCP 47 tag ("zh-Hant-TW") or a POSIX locale ("fr_CA.UTF-8@euro"). The codeset,
// the modifier and any subtag after a one-letter one (an extension) are left out.
LanguageTag parsed(std::string_view tag) {
    tag = tag.substr(0, tag.find_first_of(".@"));
    LanguageTag parts;
    bool first = true;
    while (!tag.empty()) {
        const std::size_t end = tag.find_first_of("-_");
        const std::string_view subtag = tag.substr(0, end);
        tag = end == std::string_view::npos ? std::string_view{} : tag.substr(end + 1);
        if (first) {
            parts.language = lowered(subtag);
            first = false;
        } else if (subtag.size() == 1) {
            break;
        } else if (subtag.size() == 4 && allLetters(subtag) && parts.region.empty()) {
            parts.script = lowered(subtag);
            parts.script[0] = static_cast<char>(std::toupper(parts.script[0]));
        } else if ((subtag.size() == 2 && allLetters(subtag)) ||
                   (subtag.size() == 3 && allDigits(subtag))) {
            if (parts.region.empty()) {
                for (char c : subtag) {
                    parts.region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                }
            }
        }
    }
    return parts;
}

// The catalogue names that serve `tag`, best first.
std::vector<std::string> catalogueNamesFor(const LanguageTag& tag) {
    std::vector<std::string> names;
    if (!tag.region.empty()) names.push_back(tag.language + "_" + tag.region);
    if (tag.language == "zh") {
        const bool traditional = tag.script == "Hant" ||
                                 (tag.script.empty() &&
                                  (tag.region == "TW" || tag.region == "HK" || tag.region == "MO"));
        if (traditional) names.push_back("zh_TW");
    }
    names.push_back(tag.language);
    return names;
}

std::string catalogueName(const LanguageTag& tag) {
    return tag.region.empty() ? tag.language : tag.language + "_" + tag.region;
}

}  // namespace

std::string chooseLanguage(const std::vector<std::string>& preferred,
                           const std::vector<std::string>& available) {
    for (const std::string& tag : preferred) {
        const LanguageTag parts = parsed(tag);
        if (parts.language.empty()) continue;
        for (const std::string& name : catalogueNamesFor(parts)) {
            for (const std::string& catalogue : available) {
                if (catalogueName(parsed(catalogue)) == name) return catalogue;
            }
        }
        if (parts.language == "en" || parts.language == "c" || parts.language == "posix") {
            return "";
        }
    }
    return "";
}

std::vector<std::string> preferredLanguagesIn(
    const std::function<const char*(const char*)>& variable) {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = variable(name);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    if (locale.empty() || locale == "C" || locale == "POSIX") return {"C"};
    std::vector<std::string> languages;
    const char* list = variable("LANGUAGE");
    std::string_view rest = list != nullptr ? list : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (!entry.empty()) languages.emplace_back(entry);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    if (languages.empty()) languages.push_back(locale);
    return languages;
}
