#pragma once

#include <cstdio>

#include "files/io_status.h"

// Copies all of `from`, from its start (or, for a stream that cannot seek, the rest of it),
// into `to`, byte for byte, and leaves nothing buffered in `to`. `to` must be fresh: nothing
// written to it yet. `from` may have been read at any offset before (readAt).
// Fails with the system's reason on any read or write error (a full disk, say); `to` may then
// hold part of the data.
//
// In the browser, where files live in the script's memory, a copy into an empty file copies
// nothing: `to` is made the rest of `from` with whatever is written to it laid over it, so
// that a copy of a file of any size costs no memory and no time. It reads one byte of `from`
// first, so that a source that cannot be read fails the copy, as it would fail a real one;
// any later read of `from` that fails fails the read of `to` that needed it. `from`'s file
// must keep its bytes while `to` is in use (its stream may be closed). Such a file's node in
// the browser's file system carries `overlay`: {source, start, size, sourceSize, extents},
// `to`'s bytes being those of `source` from `start` on, up to `sourceSize` of them, with the
// `extents` ({at, bytes}, in offset order, neither overlapping nor touching) laid over them
// and no byte of `source` at or past `sourceSize`; `size` is `to`'s size. Whoever offers the
// file may put it together from those parts instead of reading it.
IoStatus copyFileData(std::FILE* from, std::FILE* to);
