#pragma once

#include <ostream>

#include "maintainer/maintainer_options.h"

// kesmora-patch lint: writes the findings to `out`, one per line. Returns true if the files
// pass: no error, and no warning when strict.
bool runLint(const LintOptions& options, std::ostream& out);
