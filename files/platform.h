#pragma once

// True on Windows. Higher rooms test this constant where Windows differs (messages, shells),
// instead of #if branches of their own.
#if defined(_WIN32)
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif
