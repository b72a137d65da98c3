#pragma once

#include <vector>

#include "engine/patch.h"
#include "engine/patch_list.h"
#include "engine/patch_verify.h"
#include "job/edit_table.h"

// Whether a target has been patched before: a job on such a file could only fail, and the
// command line says why instead.

// The main patch is there already: its new bytes at every record, and not all of them equal
// to the old ones (a list that changes nothing cannot tell). Bytes that the edits rewrite are
// left out, since a job puts its own choices there: without that, a file that this tool
// patched would never count.
bool holdsMainPatch(const PatchList& list, const EditRecords& edits, const ByteReader& read);

// One record of the main patch as holdsMainPatch sees it: the runs of its bytes that no edit
// rewrites, as records whose old and new bytes are both its new bytes. They point into
// `patch`'s new bytes.
std::vector<Patch> newBytesOutsideEdits(const Patch& patch, const EditRecords& edits);
