#include <cstdlib>

#include "lang/language_choice.h"

std::vector<std::string> systemPreferredLanguages() {
    return preferredLanguagesIn([](const char* name) { return std::getenv(name); });
}
