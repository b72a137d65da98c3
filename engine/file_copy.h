#pragma once

#include <cstdio>

// Copies the rest of `from` into `to`, byte for byte. Both streams must be fresh: nothing
// read from or written to them through the stream yet. False on any read or write error (a
// full disk, say); `to` may then hold part of the data.
bool copyFileData(std::FILE* from, std::FILE* to);
