// make-sample-game FOLDER [EDITION]: writes the synthetic sample game into FOLDER, creating it
// and its parents if needed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "sample/sample_game.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make-sample-game FOLDER [EDITION 0-4]\n");
        return 2;
    }
    const int edition = argc == 3 ? std::atoi(argv[2]) : 0;
    if (edition < 0 || edition >= sample::kEditionCount) {
        std::fprintf(stderr, "make-sample-game: EDITION must be 0 to 4\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    if (error || !sample::writeSampleGame(argv[1], edition)) {
        std::fprintf(stderr, "make-sample-game: cannot write into %s\n", argv[1]);
        return 1;
    }
    std::printf("Sample game (%s) written to %s\n", sample::sectionName(edition), argv[1]);
    return 0;
}
