#pragma once

#include <ostream>

#include "maintainer/maintainer_options.h"

// kesmora-patch diff: the patch lines that make the patched file from the original, in the
// patch file's format, to `out`; what goes wrong to `err`. False when something did.
bool runDiff(const DiffOptions& options, std::ostream& out, std::ostream& err);
