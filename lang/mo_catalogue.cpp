#include "lang/mo_catalogue.h"

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
// The header's words: magic, revision, count, the originals' table, the translations' table.
constexpr std::uint32_t kHeaderBytes = 5 * 4;

}  // namespace

MoCatalogue::MoCatalogue(std::string_view bytes) : bytes_(bytes) {
    if (bytes_.size() < kHeaderBytes || bytes_.size() > UINT32_MAX) return;
    if (word(0) != kMagic) {
        bigEndian_ = true;
        if (word(0) != kMagic) return;
    }
    // A major revision above 1 would change the layout; the minor ones add to it.
    if ((word(4) >> 16) > 1) return;
    const std::uint32_t count = word(8);
    originals_ = word(12);
    translations_ = word(16);
    const std::uint64_t tableBytes = std::uint64_t{count} * 8;
    for (std::uint32_t table : {originals_, translations_}) {
        if (table % 4 != 0 || table + tableBytes > bytes_.size()) return;
    }
    for (std::uint32_t table : {originals_, translations_}) {
        for (std::uint32_t index = 0; index < count; ++index) {
            const std::uint32_t at = table + index * 8;
            const std::uint64_t length = word(at);
            const std::uint64_t offset = word(at + 4);
            if (offset + length >= bytes_.size() || bytes_[offset + length] != '\0') return;
        }
    }
    count_ = count;
    valid_ = true;
}

std::uint32_t MoCatalogue::word(std::uint32_t offset) const {
    const auto byte = [&](std::uint32_t i) {
        return std::uint32_t{static_cast<unsigned char>(bytes_[offset + i])};
    };
    if (bigEndian_) return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    return byte(3) << 24 | byte(2) << 16 | byte(1) << 8 | byte(0);
}

std::string_view MoCatalogue::text(std::uint32_t table, std::uint32_t index) const {
    const std::uint32_t at = table + index * 8;
    return bytes_.substr(word(at + 4), word(at));
}

const char* MoCatalogue::find(std::string_view english) const {
    if (english.empty()) return nullptr;
    // msgfmt sorts the originals byte by byte, as string_view compares them.
    std::uint32_t low = 0;
    std::uint32_t high = count_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const int order = text(originals_, middle).compare(english);
        if (order == 0) {
            const std::string_view translation = text(translations_, middle);
            return translation.empty() ? nullptr : translation.data();
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return nullptr;
}
