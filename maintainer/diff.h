#pragma once

#include <ostream>

#include "maintainer/maintainer_options.h"

// kesmora-patch diff: writes the patch lines that make the patched file from the original to
// `out` or the output file, and what goes wrong to `err`. Returns false when something did.
bool runDiff(const DiffOptions& options, std::ostream& out, std::ostream& err);
