#pragma once

// Whether the program runs on Windows: the rooms above ask this where Windows's ways differ
// from those of other systems (its messages, its shells), so that their sources need no branch
// of their own for it.
#if defined(_WIN32)
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif
