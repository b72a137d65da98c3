// make-bench-case FOLDER SIZE LINES: writes a synthetic job that succeeds: a Kesmora.exe of
// SIZE pseudo-random bytes, and a [US 1.02D] section of LINES patch lines spread evenly over
// it, none touching an edit site.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/patch_line.h"
#include "job/edit_table.h"

namespace {

// The edit sites of the US edition, holding what its edits verify.
const EditRecords& editSites() {
    static const EditRecords sites = [] {
        EditRecords edits;
        buildDefaultEdits(edits, 0);
        return edits;
    }();
    return sites;
}

std::uint64_t state = 0x9E3779B97F4A7C15ull;
std::uint64_t nextRandom() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

bool touchesEditSite(std::uint64_t from, std::uint64_t to) {
    for (const Patch& site : editSites().records) {
        if (from < site.offset + std::uint64_t(site.size) && site.offset < to) return true;
    }
    return false;
}

// Fills `block` with the file's bytes from `offset`, so the whole file is never in memory.
void fill(std::vector<unsigned char>& block, std::uint64_t offset) {
    for (std::size_t i = 0; i < block.size(); i += 8) {
        const std::uint64_t word = nextRandom();
        for (std::size_t k = 0; k < 8 && i + k < block.size(); ++k) {
            block[i + k] = static_cast<unsigned char>(word >> (8 * k));
        }
    }
    for (const Patch& site : editSites().records) {
        for (std::int32_t k = 0; k < site.size; ++k) {
            const std::uint64_t at = site.offset + std::uint64_t(k);
            if (at >= offset && at < offset + block.size()) block[at - offset] = site.oldBytes[k];
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make-bench-case FOLDER SIZE LINES\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::uint64_t size = std::strtoull(argv[2], nullptr, 10);
    const std::uint64_t lines = std::strtoull(argv[3], nullptr, 10);
    if (size < 0xBC000 || size > 0xFFFFFFFFull || lines == 0 || lines > size) {
        std::fprintf(stderr,
                     "make-bench-case: SIZE must hold the edit sites (>= 770048 bytes, "
                     "< 4 GiB), 1 <= LINES <= SIZE\n");
        return 2;
    }

    std::FILE* exe = std::fopen((folder + "/Kesmora.exe").c_str(), "wb");
    std::FILE* patch = std::fopen((folder + "/patchData.ini").c_str(), "wb");
    std::FILE* offsets = std::fopen((folder + "/customOffsets.ini").c_str(), "wb");
    if (!exe || !patch || !offsets) {
        std::fprintf(stderr, "make-bench-case: cannot write into %s\n", folder.c_str());
        return 1;
    }
    std::fputs("[US 1.02D]\n", offsets);
    std::fputs("[US 1.02D]\n", patch);

    // One line every `stride` bytes, up to 4 bytes wide; a line that would touch an edit site
    // moves past it.
    const std::uint64_t stride = size / lines;
    const std::uint64_t width = std::min<std::uint64_t>(4, stride);
    std::uint64_t nextLine = 0;
    std::uint64_t written = 0;
    std::vector<unsigned char> block(1 << 20);
    std::string line;
    for (std::uint64_t offset = 0; offset < size; offset += block.size()) {
        block.resize(
            static_cast<std::size_t>(std::min<std::uint64_t>(block.capacity(), size - offset)));
        fill(block, offset);
        const std::uint64_t blockEnd = offset + block.size();
        for (; written < lines; ++written) {
            std::uint64_t at = nextLine;
            while (touchesEditSite(at, at + width))
                ++at;
            if (at >= blockEnd) break;
            if (at + width > blockEnd) {  // each line within one block
                nextLine = blockEnd;
                break;
            }
            const unsigned char* old = &block[at - offset];
            unsigned char replacement[4];
            for (std::uint64_t k = 0; k < width; ++k) {
                replacement[k] = static_cast<unsigned char>(old[k] ^ 0xFF);
            }
            line.clear();
            appendPatchLine(line, Patch{static_cast<std::uint32_t>(at), old, replacement,
                                        static_cast<std::int32_t>(width)});
            std::fwrite(line.data(), 1, line.size(), patch);
            nextLine = std::max(at + width, (written + 1) * stride);
        }
        std::fwrite(block.data(), 1, block.size(), exe);
    }
    const bool ok = written == lines && std::fclose(exe) == 0 && std::fclose(patch) == 0 &&
                    std::fclose(offsets) == 0;
    if (!ok) {
        std::fprintf(stderr, "make-bench-case: wrote %llu of %llu lines\n",
                     static_cast<unsigned long long>(written),
                     static_cast<unsigned long long>(lines));
        return 1;
    }
    return 0;
}
