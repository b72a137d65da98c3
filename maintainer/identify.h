#pragma once

#include <ostream>

#include "maintainer/maintainer_options.h"

// kesmora-patch identify: writes to `out` one line per section that explains the file, or one
// line for an unknown file; read errors go to `err`. Returns false if the file is unknown or
// cannot be read.
bool runIdentify(const IdentifyOptions& options, std::ostream& out, std::ostream& err);
