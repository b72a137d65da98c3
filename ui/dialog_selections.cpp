/*
 * Holds the player's current choices and copies them into one Selections value for a job.
 */
#include "ui/dialog_selections.h"

std::int32_t g_resolution = 0;
std::int32_t g_version = 0;
std::uint8_t g_slowWorldMap = 0;
std::int32_t g_worldMapValue = kDefaultWorldMapValue;

Selections currentSelections() {
    return Selections{g_resolution, g_version, g_slowWorldMap != 0, g_worldMapValue};
}
