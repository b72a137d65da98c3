#pragma once

#include <cstddef>

// The most characters a section name holds, in a data file or typed; longer names are cut.
inline constexpr std::size_t kMaxSectionName = 9;
