#pragma once

#include <ostream>

#include "maintainer/maintainer_options.h"

// kesmora-patch identify: what the file holds, to `out`, one line for each section that
// explains it, or one line for an unknown file; files that cannot be read to `err`. Returns
// the exit status: 0 identified, 1 unknown or unreadable.
int runIdentify(const IdentifyOptions& options, std::ostream& out, std::ostream& err);
