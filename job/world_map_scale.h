#pragma once

#include <cstdint>

// The world-map slider's scale, the same in every front end that offers it: positions from 10
// to 10000, each standing for a delay value 2000 times as large.

inline constexpr std::int32_t kSliderMinimum = 10;
inline constexpr std::int32_t kSliderMaximum = 10000;
inline constexpr std::int32_t kWorldMapValuePerPosition = 2000;

constexpr std::int32_t worldMapValueAt(std::int32_t position) {
    return position * kWorldMapValuePerPosition;
}
