// make-sample-game FOLDER [EDITION]: writes the synthetic sample game folder, made first with
// the folders above it where it does not exist yet. `make-sample-game --help` says so, with the
// editions that EDITION numbers.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "sample/sample_game.h"

namespace {

const char kUsage[] = "usage: make-sample-game FOLDER [EDITION 0-4]\n";

void printHelp() {
    std::printf("%s", kUsage);
    std::printf(
        "Writes a synthetic sample game into FOLDER, made where it does not exist: a\n"
        "made-up Kesmora.exe of one edition, and patchData.ini and customOffsets.ini\n"
        "with a section for each edition. It is sample data, not the game.\n"
        "\n"
        "EDITION, the edition of Kesmora.exe (default 0):\n");
    for (int edition = 0; edition < sample::kEditionCount; ++edition) {
        std::printf("  %d  %s\n", edition, sample::sectionName(edition));
    }
    std::printf("\nA FOLDER whose name starts with '-' is given as ./-NAME.\n");
}

// The edition that `text` numbers, or -1 when it is not one of the digits 0 to 4.
int parseEdition(const char* text) {
    if (std::strlen(text) != 1 || text[0] < '0' || text[0] >= '0' + sample::kEditionCount) {
        return -1;
    }
    return text[0] - '0';
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printHelp();
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-') {
            std::fprintf(stderr,
                         "make-sample-game: unknown option %s\n"
                         "Try 'make-sample-game --help'.\n",
                         argv[i]);
            return 2;
        }
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    const int edition = argc == 3 ? parseEdition(argv[2]) : 0;
    if (edition < 0) {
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
