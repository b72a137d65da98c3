// files/file_copy.h on Windows: the block copy alone.
#include "files/file_copy_system.h"

namespace fileCopySystem {

Copy copy(std::FILE*, std::FILE*, IoStatus&) {
    return Copy::unsupported;
}

}  // namespace fileCopySystem
