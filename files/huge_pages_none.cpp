// files/huge_pages.h where the system takes no such advice: nothing to do.
#include "files/huge_pages.h"

void preferHugePages(void*, std::size_t) {}
