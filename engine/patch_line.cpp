#include "engine/patch_line.h"

#include <climits>
#include <cstdint>

#include "engine/hex_number.h"

namespace {

constexpr std::size_t kOffsetFieldLimit = 8;

enum class Field { ok, tooLong, missing };

// Reads up to `delimiter`, which is taken and not kept, storing at most `limit` characters,
// as a standard stream's getline does with a buffer of `limit` + 1: a field that reaches the
// limit must be followed by the delimiter, and the end of the file closes a field that has
// at least one character.
Field readField(TextStream& stream, char delimiter, std::size_t limit, std::string& field) {
    field.clear();
    bool any = false;
    for (;;) {
        const int c = stream.get();
        if (stream.failed()) return any ? Field::ok : Field::missing;
        any = true;
        if (c == delimiter) return Field::ok;
        if (field.size() == limit) return Field::tooLong;
        field.push_back(static_cast<char>(c));
    }
}

bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal int as a standard stream extracts one: whitespace skipped, an optional sign, at
// least one digit; the first character after the digits stays unread.
bool readCount(TextStream& stream, std::int64_t& count) {
    int c = stream.peek();
    while (isSpace(c)) {
        stream.get();
        c = stream.peek();
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        stream.get();
        c = stream.peek();
    }
    if (c < '0' || c > '9') return false;
    std::int64_t value = 0;
    while (c >= '0' && c <= '9') {
        if (value <= INT_MAX) value = value * 10 + (c - '0');
        stream.get();
        c = stream.peek();
    }
    count = negative ? -value : value;
    return true;
}

struct ByteTextReasons {
    const char* missing;
    const char* tooLong;
    const char* tooShort;
    const char* notHex;
};

constexpr ByteTextReasons kOldBytes = {
    "the old bytes are missing", "the old bytes are longer than the byte count allows",
    "the old bytes are fewer than the byte count",
    "the old bytes hold a pair that is not two hexadecimal digits"};
constexpr ByteTextReasons kNewBytes = {
    "the new bytes are missing", "the new bytes are longer than the byte count allows",
    "the new bytes are fewer than the byte count",
    "the new bytes hold a pair that is not two hexadecimal digits"};

// Reads a byte text of `count` bytes (2 x `count` digits and at most one character more)
// up to `delimiter` and appends its bytes.
const char* readByteText(TextStream& stream, char delimiter, std::size_t count,
                         const ByteTextReasons& reasons, std::string& text,
                         std::vector<unsigned char>& bytes) {
    switch (readField(stream, delimiter, 2 * count + 1, text)) {
        case Field::tooLong: return reasons.tooLong;
        case Field::missing: return reasons.missing;
        case Field::ok: break;
    }
    if (text.size() < 2 * count) return reasons.tooShort;
    for (std::size_t k = 0; k < count; ++k) {
        const int high = hexDigitValue(text[2 * k]);
        const int low = hexDigitValue(text[2 * k + 1]);
        if (high < 0 || low < 0) return reasons.notHex;
        bytes.push_back(static_cast<unsigned char>(high << 4 | low));
    }
    return nullptr;
}

}  // namespace

const char* readPatchLine(TextStream& stream, Patch& patch, std::vector<unsigned char>& bytes,
                          std::string& scratch) {
    switch (readField(stream, ' ', kOffsetFieldLimit, scratch)) {
        case Field::tooLong: return "the offset is longer than 8 characters";
        case Field::missing: return "the line is missing";
        case Field::ok: break;
    }
    std::uint32_t offset = 0;
    if (!parseHex(scratch.c_str(), offset)) return "the offset is not a hexadecimal number";

    std::int64_t count = 0;
    if (!readCount(stream, count)) return "the byte count is missing or not a number";
    if (count < 0) return "the byte count is negative";
    if (count > INT_MAX) return "the byte count is too large";

    stream.get();
    if (stream.failed()) return "the line ends after the byte count";

    const std::size_t n = static_cast<std::size_t>(count);
    if (const char* why = readByteText(stream, ' ', n, kOldBytes, scratch, bytes)) return why;
    if (const char* why = readByteText(stream, '\n', n, kNewBytes, scratch, bytes)) return why;
    patch.offset = offset;
    patch.size = static_cast<std::int32_t>(count);
    return nullptr;
}
