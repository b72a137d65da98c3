#pragma once

#include <cstdint>

#include "engine/patch.h"
#include "job/selections.h"

inline constexpr int kEditCount = 8;

// The edit records by what they hold.
enum EditIndex : int {
    // Records 0 to 5: the six values of the resolution table, record 0 first.
    kFirstResolutionEdit = 0,
    kLastResolutionEdit = 5,
    // The world-map delay value, least significant byte first.
    kWorldMapValueEdit = 6,
    // The world map's call: kept as the main patch leaves it when the map is slowed down,
    // else made a call of the game's own.
    kWorldMapCallEdit = 7,
};
inline constexpr int kResolutionEditCount = kLastResolutionEdit - kFirstResolutionEdit + 1;

// The eight edit records of a job, valid as long as this object: their bytes are constant
// tables, or `worldMapBytes` for the world-map value. A copy points at its own.
struct EditRecords {
    Patch records[kEditCount];
    unsigned char worldMapBytes[4];

    EditRecords() = default;
    EditRecords(const EditRecords& other) { *this = other; }
    EditRecords& operator=(const EditRecords& other);
};

// The built-in records: default offsets, and old bytes equal to new bytes, as the main patch
// leaves them. The Big5 edition (version 4) has its own record 7 bytes.
void buildDefaultEdits(EditRecords& edits, std::int32_t version);

// Sets the records' new bytes from the resolution and world-map choices; their offsets, sizes
// and old bytes stay.
void applySelections(EditRecords& edits, const Selections& selections);
