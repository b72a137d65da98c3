/*
 * Maps version and resolution numbers to their fixed names.
 */
#include "job/selections.h"

std::string sectionNameFor(std::int32_t version, const std::string& customSection) {
    static const char* const kEditionSections[] = {"US 1.02D", "UK 1.02E", "GR 1.02D", "FR 1.02D",
                                                   "BIG5"};
    // This test keeps the index below within 0 to 4; version 7 or -1, for example, takes the typed
    // name, and an empty one stays empty.
    if (isCustomVersion(version)) return customSection.substr(0, kMaxSectionName);
    return kEditionSections[version];
}

const char* resolutionName(std::int32_t resolution) {
    static const char* const kResolutions[] = {"640x480", "800x600", "1024x768", "1280x1024",
                                               "1600x1200"};
    return resolution >= 0 && resolution < 5 ? kResolutions[resolution] : nullptr;
}
