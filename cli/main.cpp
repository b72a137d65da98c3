// kesmora-patch: the patch job on the command line.
#include <iostream>

#include "cli/run_cli.h"

int main(int argc, char** argv) {
    return runCli(argc, argv, std::cout, std::cerr);
}
