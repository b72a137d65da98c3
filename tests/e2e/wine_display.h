#pragma once

#include <windows.h>

// Wine's display settings for the dialog's tests, written into the prefix's registry. Wine reads
// them as each process starts: programs started afterwards see them, the test's own process not.

// Without a window manager, Wine draws the windows' frames only when told to, as Windows does.
void letWineDrawWindowFrames();

// A screen of `dpi` dots per inch (LogPixels), with DPI scaling as Windows 10 has it
// (DpiScalingVer). Without that value Wine makes every process per-monitor aware, so a process
// that declares nothing could not be told from one that declares its awareness.
void setScreenDpi(DWORD dpi);
