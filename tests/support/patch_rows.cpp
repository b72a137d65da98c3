/*
 * Builds the patch structures that the engine takes from short test tables. Both functions hand
 * over pointers, not copies: patchListOf points into the list's own buffer, editsAt into the
 * caller's string, which must outlive the records.
 */
#include "support/patch_rows.h"

#include <cstring>

namespace testing_support {

PatchList patchListOf(const std::vector<PatchRow>& rows) {
    PatchList list;
    for (const PatchRow& row : rows) {
        list.bytes.insert(list.bytes.end(), row.oldBytes.begin(), row.oldBytes.end());
        list.bytes.insert(list.bytes.end(), row.newBytes.begin(), row.newBytes.end());
    }
    // Taken only after the last insert, because a growing buffer may move and leave earlier
    // pointers dangling.
    const unsigned char* next = list.bytes.data();
    for (const PatchRow& row : rows) {
        const std::int32_t size = static_cast<std::int32_t>(row.oldBytes.size());
        list.patches.push_back(Patch{row.offset, next, next + size, size});
        // Old and new sides must be equally long: a 2-byte row at 0 has its new bytes at 2, the
        // next row at 4.
        next += 2 * row.oldBytes.size();
    }
    return list;
}

EditRecords editsAt(const std::vector<std::uint32_t>& offsets, const std::string& bytes) {
    EditRecords edits;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // `offsets` needs at least kEditCount entries, as the indexing is unchecked.
    for (int i = 0; i < kEditCount; ++i) {
        edits.records[i] = Patch{offsets[static_cast<std::size_t>(i)], data, data,
                                 static_cast<std::int32_t>(bytes.size())};
    }
    return edits;
}

}  // namespace testing_support
