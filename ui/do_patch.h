#pragma once

// What the Patch button does: one patch job over the dialog's choices, reported in message
// boxes. Reads the selection globals once and, for a custom section, the first 9 characters of
// its edit. After a failure, shows what afterFailedJob adds in one more box; for a folder that
// takes no new files, asks whether to start again as administrator, and on Yes quits once the
// new one has started.
void doPatch(const char* patchFilePath);
