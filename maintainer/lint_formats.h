#pragma once

#include "job/target_file.h"
#include "maintainer/lint_data_file.h"
#include "maintainer/lint_findings.h"

// Reads each section of a patch file as the job does. Finds malformed lines, with the reader's
// reasons, and the format's traps: empty sections, empty lines before a patch line, unread
// lines, overlapping patches, patches that change nothing. With `target`, also finds whether
// each section matches it and which patches reach past its end; `target` must have a size.
void lintPatchFile(const DataFile& file, const TargetFile* target, Findings& findings);

// Reads each section of a custom offsets file as the job does. Finds sections with more
// offset lines than edits, lines without a number, and digits past the offset field.
void lintOffsetsFile(const DataFile& file, Findings& findings);
