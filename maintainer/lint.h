#pragma once

#include <ostream>

#include "maintainer/maintainer_options.h"

// kesmora-patch lint: the findings to `out`, one a line. Returns the exit status: 0 clean (or
// warnings only, unless strict), 1 an error, or a warning when strict.
int runLint(const LintOptions& options, std::ostream& out);
