#pragma once

// The Patch button: runs one job on the dialog's choices and reports in message boxes. Reads
// the selection globals once and, for a custom section, the first 9 characters of its edit.
// After a failure, shows afterFailedJob's advice in one more box. If the folder refuses new
// files, offers to start again as administrator; on Yes, quits once the new one has started.
void doPatch(const char* patchFilePath);
