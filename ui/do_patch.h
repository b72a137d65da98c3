#pragma once

// What the Patch button does: one patch job over the dialog's current choices, reported in
// message boxes. Reads the selection globals once and, for a custom section, the first 9
// characters of the dialog's custom section edit.
void doPatch(const char* patchFilePath);
