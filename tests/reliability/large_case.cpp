#include "large_case.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>

#include "job/edit_table.h"
#include "sample/sample_game.h"
#include "support/patcher_fixture.h"
#include "support/test_files.h"

namespace testing_support {

namespace {

bool touches(std::size_t from, std::size_t to, const EditRecords& edits) {
    for (const Patch& edit : edits.records) {
        // Both ranges exclude their end: 10 to 14 touches an edit at 13, but not one at 14.
        if (from < edit.offset + static_cast<std::size_t>(edit.size) && edit.offset < to)
            return true;
    }
    return false;
}

}  // namespace

LargeCase writeLargeCase(const std::string& folder, std::size_t size, int lines) {
    std::mt19937_64 random(0x2545F4914F6CDD1Dull);
    std::string target(size, '\0');
    for (std::size_t i = 0; i < size; i += 8) {
        const std::uint64_t word = random();
        for (std::size_t k = 0; k < 8 && i + k < size; ++k) {
            target[i + k] = static_cast<char>(word >> (8 * k));
        }
    }
    EditRecords edits;
    buildDefaultEdits(edits, 0);
    for (const Patch& edit : edits.records) {
        target.replace(edit.offset, static_cast<std::size_t>(edit.size),
                       reinterpret_cast<const char*>(edit.oldBytes),
                       static_cast<std::size_t>(edit.size));
    }
    writeFile(folder + "/Kesmora.exe", target);

    std::string result = target;
    std::string patchData = "[US 1.02D]\n";
    const std::size_t spacing = size / static_cast<std::size_t>(lines);
    for (int line = 0; line < lines; ++line) {
        const std::size_t offset = static_cast<std::size_t>(line) * spacing + random() % 64;
        const std::size_t count = 1 + random() % 8;
        if (offset + count > size || touches(offset, offset + count, edits)) continue;
        std::string replacement;
        for (std::size_t k = 0; k < count; ++k) {
            replacement.push_back(static_cast<char>(result[offset + k] ^ (1 + random() % 255)));
        }
        char head[32];
        std::snprintf(head, sizeof head, "%zX %zu ", offset, count);
        patchData += head + hexOf(result.substr(offset, count)) + " " + hexOf(replacement) + "\n";
        result.replace(offset, count, replacement);
    }
    writeFile(folder + "/patchData.ini", patchData);
    writeFile(folder + "/customOffsets.ini", "[US 1.02D]\n");

    Selections selections{2, 0, false, 40000};
    applySelections(edits, selections);
    for (const Patch& edit : edits.records) {
        result.replace(edit.offset, static_cast<std::size_t>(edit.size),
                       reinterpret_cast<const char*>(edit.newBytes),
                       static_cast<std::size_t>(edit.size));
    }
    return LargeCase{std::move(target), std::move(result)};
}

}  // namespace testing_support
