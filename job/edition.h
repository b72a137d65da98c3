#pragma once

#include <cstdint>
#include <string>

// Which edition a job patches, as the command line names it.
struct EditionChoice {
    bool automatic = true;  // find the one section whose bytes match the target
    // Otherwise, as the dialog's selection: 0 to 4 the five editions, kCustomVersion a section
    // named by hand in `customSection`.
    std::int32_t version = 0;
    std::string customSection;
};

// --edition: "auto", the five editions' short names (us, uk, gr, fr, big5) or section names in
// any letter case, else a custom section of that name.
EditionChoice parseEdition(const std::string& text);

// A section as detection tries it: the edition whose section name it is exactly, else a
// custom section.
EditionChoice editionOfSection(const std::string& section);

// An edition's --edition short name ("uk") and its button's label in the dialog and on the
// page ("UK 1.02E"), for versions 0 to 4; null for any other version.
const char* editionShortName(std::int32_t version);
const char* editionButtonLabel(std::int32_t version);
