#include "lang/translation.h"

#include "lang/built_in_catalogues.h"
#include "lang/mo_catalogue.h"

namespace {

// The catalogue in use, or nullptr for English.
const MoCatalogue* languageInUse = nullptr;

}  // namespace

std::vector<std::string> builtInLanguages() {
    std::vector<std::string> languages;
    for (const BuiltInCatalogue& catalogue : builtInCatalogues()) {
        languages.emplace_back(catalogue.language);
    }
    return languages;
}

bool useLanguage(std::string_view language) {
    // Read once each, on first use; they live as long as the program.
    static const std::vector<MoCatalogue> catalogues = [] {
        std::vector<MoCatalogue> read;
        for (const BuiltInCatalogue& catalogue : builtInCatalogues()) {
            read.emplace_back(catalogue.bytes);
        }
        return read;
    }();
    languageInUse = nullptr;
    if (language.empty()) return true;
    const std::vector<BuiltInCatalogue>& builtIn = builtInCatalogues();
    for (std::size_t i = 0; i < builtIn.size(); ++i) {
        if (builtIn[i].language == language) {
            if (!catalogues[i].valid()) return false;
            languageInUse = &catalogues[i];
            return true;
        }
    }
    return false;
}

const char* translated(const char* english) {
    if (languageInUse == nullptr) return english;
    const char* translation = languageInUse->find(english);
    return translation != nullptr ? translation : english;
}
