#pragma once

#include <cstdint>

#include "job/selections.h"

// The player's choices, set by the main dialog's controls. A job reads them once, at its start.
extern std::int32_t g_resolution;
extern std::int32_t g_version;
extern std::uint8_t g_slowWorldMap;
extern std::int32_t g_worldMapValue;

// Returns the globals as one job's choices.
Selections currentSelections();
