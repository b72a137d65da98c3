#pragma once

#include <ostream>

#include "maintainer/maintainer_options.h"

// kesmora-patch identify: writes what the file holds to `out`, a line for each section that
// explains it or one for an unknown file, and files that cannot be read to `err`. Returns
// false when the file is unknown or cannot be read.
bool runIdentify(const IdentifyOptions& options, std::ostream& out, std::ostream& err);
