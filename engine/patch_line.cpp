#include "engine/patch_line.h"

#include <climits>
#include <cstdint>
#include <cstdio>

#include "text/hex_number.h"

namespace {

constexpr std::size_t kOffsetFieldLimit = 8;

// Reads a field up to `delimiter`, which is taken, as a stream's getline does with a buffer of
// `limit` + 1: a field of `limit` characters must be followed by the delimiter, and the end of
// the text closes a field that is not empty. Returns null, or `tooLong` or `missing`.
const char* readField(TextCursor& in, char delimiter, std::size_t limit, const char*& begin,
                      const char*& end, const char* tooLong, const char* missing) {
    begin = in.pos;
    for (;;) {
        const int c = in.get();
        if (in.failed) {
            end = in.pos;
            return end != begin ? nullptr : missing;
        }
        if (c == delimiter) {
            end = in.pos - 1;
            return nullptr;
        }
        if (static_cast<std::size_t>(in.pos - 1 - begin) == limit) return tooLong;
    }
}

// Reads a decimal int as a stream extracts one: whitespace, an optional sign, at least one
// digit; the character after the digits stays unread.
bool readCount(TextCursor& in, std::int64_t& count) {
    int c = in.peek();
    while (isInputSpace(c)) {
        in.get();
        c = in.peek();
    }
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        in.get();
        c = in.peek();
    }
    if (c < '0' || c > '9') return false;
    std::int64_t value = 0;
    while (c >= '0' && c <= '9') {
        if (value <= INT_MAX) value = value * 10 + (c - '0');
        in.get();
        c = in.peek();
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
const char* readByteText(TextCursor& in, char delimiter, std::size_t count,
                         const ByteTextReasons& why, std::vector<unsigned char>& bytes) {
    const char* begin = nullptr;
    const char* end = nullptr;
    if (const char* failed =
            readField(in, delimiter, 2 * count + 1, begin, end, why.tooLong, why.missing)) {
        return failed;
    }
    if (static_cast<std::size_t>(end - begin) < 2 * count) return why.tooShort;
    const std::size_t first = bytes.size();
    bytes.resize(first + count);
    unsigned char* into = bytes.data() + first;
    for (std::size_t k = 0; k < count; ++k) {
        const int high = hexDigitValue(begin[2 * k]);
        const int low = hexDigitValue(begin[2 * k + 1]);
        if ((high | low) < 0) {
            bytes.resize(first);
            return why.notHex;
        }
        into[k] = static_cast<unsigned char>(high << 4 | low);
    }
    return nullptr;
}

}  // namespace

const char* readPatchLine(TextCursor& in, Patch& patch, std::vector<unsigned char>& bytes) {
    const char* begin = nullptr;
    const char* end = nullptr;
    if (const char* why =
            readField(in, ' ', kOffsetFieldLimit, begin, end,
                      "the offset is longer than 8 characters", "the line is missing")) {
        return why;
    }
    std::uint32_t offset = 0;
    if (!readHex(begin, end, offset)) return "the offset is not a hexadecimal number";

    std::int64_t count = 0;
    if (!readCount(in, count)) return "the byte count is missing or not a number";
    if (count < 0) return "the byte count is negative";
    if (count > INT_MAX) return "the byte count is too large";

    in.get();
    if (in.failed) return "the line ends after the byte count";

    const std::size_t n = static_cast<std::size_t>(count);
    const std::size_t first = bytes.size();
    if (const char* why = readByteText(in, ' ', n, kOldBytes, bytes)) return why;
    if (const char* why = readByteText(in, '\n', n, kNewBytes, bytes)) {
        bytes.resize(first);
        return why;
    }
    patch.offset = offset;
    patch.size = static_cast<std::int32_t>(count);
    return nullptr;
}

const char* readPatchLine(TextStream& stream, Patch& patch, std::vector<unsigned char>& bytes) {
    TextCursor cursor = stream.cursor();
    const char* why = readPatchLine(cursor, patch, bytes);
    stream.moveTo(cursor);
    return why;
}

void appendPatchLine(std::string& text, const Patch& patch) {
    char head[32];
    std::snprintf(head, sizeof head, "%08X %d ", static_cast<unsigned>(patch.offset),
                  static_cast<int>(patch.size));
    const auto size = static_cast<std::size_t>(patch.size);
    text += head;
    text += hexText(patch.oldBytes, size);
    text += ' ';
    text += hexText(patch.newBytes, size);
    text += '\n';
}
