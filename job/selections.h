#pragma once

#include <cstdint>
#include <string>

#include "engine/section_name.h"

// The player's choices, as one patch job reads them.
struct Selections {
    std::int32_t resolution;  // 0 640x480, 1 800x600, 2 1024x768, 3 1280x1024, 4 1600x1200
    std::int32_t version;     // 0 US 1.02D, 1 UK 1.02E, 2 GR 1.02D, 3 FR 1.02D, 4 Big5, -1 custom
    bool slowWorldMap;
    std::int32_t worldMapValue;
};

inline constexpr std::int32_t kCustomVersion = -1;
inline constexpr std::int32_t kBig5Version = 4;
// The dialog's choices at start-up, which the command line takes as its defaults too.
inline constexpr std::int32_t kDefaultResolution = 2;  // 1024x768
inline constexpr std::int32_t kDefaultVersion = 0;     // US 1.02D
inline constexpr std::int32_t kDefaultWorldMapValue = 40000;

// 0 "640x480" ... 4 "1600x1200"; null for any other value.
const char* resolutionName(std::int32_t resolution);

// Any version other than the five editions selects the section typed by hand.
inline bool isCustomVersion(std::int32_t version) { return version < 0 || version > kBig5Version; }

// The section of versions 0 to 4: "US 1.02D", "UK 1.02E", "GR 1.02D", "FR 1.02D" or "BIG5";
// for any other, `customSection` cut to 9 characters.
std::string sectionNameFor(std::int32_t version, const std::string& customSection);
