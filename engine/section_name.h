#pragma once

#include <cstddef>

// A section name, in both data files and wherever a job or a front end names a section, holds
// at most this many characters: a header's name is cut there, and so is a name typed by hand.
inline constexpr std::size_t kMaxSectionName = 9;
