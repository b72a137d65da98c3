#pragma once

#include <vector>

#include "engine/patch.h"
#include "engine/patch_list.h"
#include "engine/patch_verify.h"
#include "job/edit_table.h"

// Whether a target has been patched before, so that a front end can say so.

// Whether the main patch is there already: its new bytes at every record, leaving out those
// that the edits rewrite (a job writes its own choices there), and not all equal to the old
// ones (a list that changes nothing cannot tell).
bool holdsMainPatch(const PatchList& list, const EditRecords& edits, const ByteReader& read);

// One record as holdsMainPatch sees it: the runs of its bytes that no edit rewrites, as
// records whose old and new bytes both point into `patch`'s new bytes.
std::vector<Patch> newBytesOutsideEdits(const Patch& patch, const EditRecords& edits);
