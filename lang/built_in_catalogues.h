#pragma once

#include <string_view>
#include <vector>

// A catalogue compiled from po/LANGUAGE.po into the program.
struct BuiltInCatalogue {
    std::string_view language;  // the .po file's name: "de", "zh_TW"
    std::string_view bytes;     // the .mo file
};

// Every catalogue built in, sorted by language. The build writes its definition from po/*.po.
const std::vector<BuiltInCatalogue>& builtInCatalogues();
