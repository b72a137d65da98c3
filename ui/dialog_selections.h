#pragma once

#include <cstdint>

#include "job/selections.h"

// The player's choices as the main dialog's controls set them; the Patch button's job reads
// them once, when it starts.
extern std::int32_t g_resolution;
extern std::int32_t g_version;
extern std::uint8_t g_slowWorldMap;
extern std::int32_t g_worldMapValue;

// The globals as one job's choices.
Selections currentSelections();
