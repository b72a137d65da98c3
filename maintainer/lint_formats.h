#pragma once

#include <cstdint>
#include <string>

#include "job/target_file.h"
#include "maintainer/lint_data_file.h"
#include "maintainer/lint_findings.h"

// An executable to check the patch file's sections against.
struct LintTarget {
    const TargetFile& file;
    std::string name;
    std::uint64_t size;
};

// Reads every section of a patch file as the job does and finds malformed lines, with the
// reader's reasons, and the format's traps (empty sections, empty lines before a patch line,
// lines never read, overlapping patches, patches that change nothing). With `target`: whether
// each section matches it, and patches that reach past its end.
void lintPatchFile(const DataFile& file, const LintTarget* target, Findings& findings);

// Reads every section of a custom offsets file as the job does and finds sections of more
// offset lines than edits, lines without a number, and digits past the offset field.
void lintOffsetsFile(const DataFile& file, Findings& findings);
