#include "job/edit_table.h"

#include <algorithm>
#include <iterator>

namespace {

// Record 0 is one byte; records 1 to 5 are little-endian 32-bit values. The default
// resolution's row (1024x768) is also each record's default, old and new.
constexpr int kResolutionCount = 5;
// clang-format off
const unsigned char kResolutionRows[kResolutionCount][kResolutionEditCount][4] = {
    {{0x00}, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00},
     {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00}},
    {{0x0C}, {0x3C, 0x00, 0x00, 0x00}, {0x50, 0x00, 0x00, 0x00}, {0xDD, 0x00, 0x00, 0x00},
     {0x78, 0x00, 0x00, 0x00}, {0x7A, 0x00, 0x00, 0x00}},
    {{0x18}, {0x90, 0x00, 0x00, 0x00}, {0xC0, 0x00, 0x00, 0x00}, {0x85, 0x01, 0x00, 0x00},
     {0x20, 0x01, 0x00, 0x00}, {0x22, 0x01, 0x00, 0x00}},
    {{0x24}, {0x10, 0x01, 0x00, 0x00}, {0x40, 0x01, 0x00, 0x00}, {0x85, 0x02, 0x00, 0x00},
     {0x20, 0x02, 0x00, 0x00}, {0x22, 0x02, 0x00, 0x00}},
    {{0x30}, {0x68, 0x01, 0x00, 0x00}, {0xE0, 0x01, 0x00, 0x00}, {0x35, 0x03, 0x00, 0x00},
     {0xD0, 0x02, 0x00, 0x00}, {0xD2, 0x02, 0x00, 0x00}},
};
// clang-format on

const unsigned char kWorldMapDefault[] = {0x00, 0x00, 0x00, 0x01};
// Each of these four arrays must be as long as record 7's size in kDefaults, which is 3, or the
// record would reach past its bytes.
const unsigned char kJump[] = {0xE9, 0x6A, 0xAF};
const unsigned char kJumpBig5[] = {0xE9, 0x7F, 0xDD};
const unsigned char kCall[] = {0xE8, 0x16, 0x8D};
const unsigned char kCallBig5[] = {0xE8, 0xAE, 0xA7};

// The rows stand in EditIndex order. A size tells how many bytes of a table entry count: record 0
// uses the first of its four.
struct DefaultRecord {
    std::uint32_t offset;
    std::int32_t size;
};
const DefaultRecord kDefaults[kEditCount] = {
    {0xBB108, 1}, {0xBB14C, 4}, {0xBB151, 4}, {0xBB15C, 4},
    {0xBB164, 4}, {0xBB16C, 4}, {0xBB1D1, 4}, {0xB025D, 3},
};

}  // namespace

EditRecords& EditRecords::operator=(const EditRecords& other) {
    std::copy(std::begin(other.records), std::end(other.records), records);
    std::copy(std::begin(other.worldMapBytes), std::end(other.worldMapBytes), worldMapBytes);
    // The plain copy above leaves a chosen delay pointing into `other`, and it would dangle once
    // that object is gone. Pointers to the constant tables are right as they are.
    for (Patch& record : records) {
        if (record.oldBytes == other.worldMapBytes) record.oldBytes = worldMapBytes;
        if (record.newBytes == other.worldMapBytes) record.newBytes = worldMapBytes;
    }
    return *this;
}

void buildDefaultEdits(EditRecords& edits, std::int32_t version) {
    for (int i = 0; i < kEditCount; ++i) {
        // Records 0 to 5 take the default resolution's row, 6 the default delay and 7 the jump of
        // the version.
        const unsigned char* bytes = i <= kLastResolutionEdit
                                         ? kResolutionRows[kDefaultResolution][i]
                                     : i == kWorldMapValueEdit ? kWorldMapDefault
                                     : version == kBig5Version ? kJumpBig5
                                                               : kJump;
        edits.records[i] = Patch{kDefaults[i].offset, bytes, bytes, kDefaults[i].size};
    }
}

void applySelections(EditRecords& edits, const Selections& selections) {
    if (selections.resolution >= 0 && selections.resolution < kResolutionCount) {
        for (int i = kFirstResolutionEdit; i <= kLastResolutionEdit; ++i) {
            edits.records[i].newBytes = kResolutionRows[selections.resolution][i];
        }
    }
    if (!selections.slowWorldMap) {
        edits.records[kWorldMapCallEdit].newBytes =
            selections.version == kBig5Version ? kCallBig5 : kCall;
        return;
    }
    // Least significant byte first.
    const auto value = static_cast<std::uint32_t>(selections.worldMapValue);
    for (int k = 0; k < 4; ++k)
        edits.worldMapBytes[k] = static_cast<unsigned char>(value >> 8 * k);
    edits.records[kWorldMapValueEdit].newBytes = edits.worldMapBytes;
}
