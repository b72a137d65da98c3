#pragma once

#include <cstddef>

// Asks the system to give a large buffer its memory in huge pages where it can. A buffer of
// tens of megabytes (the text of a patch file of a million lines, its list of patches) is
// otherwise given memory one 4 KiB page fault at a time, and those faults cost more than
// reading and parsing what goes into it. A hint only: where it is not taken, nothing changes.
void preferHugePages(void* data, std::size_t size);
