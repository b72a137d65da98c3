/*
 * Maps the names of editions to version numbers and back. The tables here are indexed by version,
 * so their entries must stay in the order of the numbers that sectionNameFor takes, and text that
 * fits no edition becomes a custom section that keeps it unchanged.
 */
#include "job/edition.h"

#include <algorithm>
#include <cctype>

#include "job/selections.h"

namespace {

const char* const kShortNames[] = {"us", "uk", "gr", "fr", "big5"};
const char* const kButtonLabels[] = {"US 1.02D", "UK 1.02E", "GR 1.02D", "FR 1.02D", "Big5"};

bool equalIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for a negative char other than EOF, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

EditionChoice parseEdition(const std::string& text) {
    if (equalIgnoringCase(text, "auto")) return EditionChoice{};
    for (std::int32_t version = 0; version <= kBig5Version; ++version) {
        // "BIG5" fails for versions 0 to 3 and gives version 4.
        if (equalIgnoringCase(text, kShortNames[version]) ||
            equalIgnoringCase(text, sectionNameFor(version, std::string()))) {
            return EditionChoice{false, version, {}};
        }
    }
    return EditionChoice{false, kCustomVersion, text};
}

// Unlike parseEdition, a name that differs only in letter case stays a custom section.
EditionChoice editionOfSection(const std::string& section) {
    for (std::int32_t version = 0; version <= kBig5Version; ++version) {
        if (section == sectionNameFor(version, std::string()))
            return EditionChoice{false, version, {}};
    }
    return EditionChoice{false, kCustomVersion, section};
}

const char* editionShortName(std::int32_t version) {
    return isCustomVersion(version) ? nullptr : kShortNames[version];
}

const char* editionButtonLabel(std::int32_t version) {
    return isCustomVersion(version) ? nullptr : kButtonLabels[version];
}
