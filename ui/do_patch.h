#pragma once

// What the Patch button does: one patch job over the dialog's current choices, reported in
// message boxes. Reads the selection globals once and, for a custom section, the first 9
// characters of the dialog's custom section edit. After a failed job's messages it shows what
// job/follow_up/after_failure.h adds: one more box; or, for a folder that takes no new files, a Yes/No
// question whether to start again as administrator, and on Yes, once the new one has started,
// this one quits.
void doPatch(const char* patchFilePath);
