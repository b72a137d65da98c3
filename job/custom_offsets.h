#pragma once

#include <cstdint>

#include "engine/patch.h"

// Moves edit records by the custom offsets file: each non-empty line of the section's body,
// in order, gives the offset of the next record in its first 8 characters (hexadecimal, read
// as "%x" reads; the rest of the line is a remark). Records beyond the lines keep their
// offsets, as does a record whose field holds no hexadecimal number.
//
// True when the section was read, also when it is empty. False, after reporting and with no
// record changed, when the file cannot be opened or read, the section is missing, or it has
// more lines than `maxCount`.
bool readCustomOffsets(Patch* records, const char* fileName, const char* section,
                       std::int32_t maxCount, ReportFn report);
