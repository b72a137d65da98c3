#pragma once

#include <ostream>

#include "maintainer/maintainer_options.h"

// kesmora-patch identify: what the file holds, to `out`, one line for each section that
// explains it, or one line for an unknown file; files that cannot be read to `err`. Returns
// whether the file was identified: false when it is unknown or cannot be read.
bool runIdentify(const IdentifyOptions& options, std::ostream& out, std::ostream& err);
