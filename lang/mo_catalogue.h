#pragma once

#include <cstdint>
#include <string_view>

// A compiled gettext catalogue (a .mo file) read where it lies: its bytes must outlive it.
class MoCatalogue {
public:
    // Reads the layout of `bytes`. A catalogue that breaks it (no .mo magic, a major revision
    // above 1, a table or a string out of bounds or not ended by NUL) holds no translations.
    explicit MoCatalogue(std::string_view bytes);

    // False for bytes that break the .mo layout.
    bool valid() const { return valid_; }

    // The translation of `english`, ended by NUL, or nullptr when the catalogue has none, or
    // an empty one. The header (the empty original) is no translation.
    const char* find(std::string_view english) const;

private:
    std::uint32_t word(std::uint32_t offset) const;
    std::string_view text(std::uint32_t table, std::uint32_t index) const;

    std::string_view bytes_;
    bool bigEndian_ = false;
    bool valid_ = false;
    std::uint32_t count_ = 0;
    std::uint32_t originals_ = 0;
    std::uint32_t translations_ = 0;
};
