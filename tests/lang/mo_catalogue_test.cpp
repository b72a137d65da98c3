/*
 * Checks the reader of gettext's binary catalogues against files built in memory. moFile lays out
 * a sound file in either byte order, and MoCatalogue then has to find each translation or return
 * null. The test of broken files starts from a sound one and cuts it or overwrites single words
 * with putWord, so its offsets depend on the layout that moFile produces.
 */
#include "lang/mo_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Overwrites four bytes that must already exist; it does not grow the string. 0x950412de becomes
// DE 12 04 95 in little-endian order and 95 04 12 DE in big-endian order.
void putWord(std::string& bytes, std::size_t at, std::uint32_t word, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        bytes[at + i] = static_cast<char>(word >> shift & 0xFF);
    }
}

// A .mo file as msgfmt lays it out: the header, the originals' table, the translations'
// table, then the texts, each ended by NUL. `entries` are sorted here as msgfmt sorts them.
std::string moFile(Entries entries, bool bigEndian = false, std::uint32_t revision = 0) {
    // A pair compares by its first member, the original, and std::string compares bytes as
    // unsigned, so "\xC3" comes after "\x7F". A binary search needs this order.
    std::sort(entries.begin(), entries.end());
    const std::uint32_t count = static_cast<std::uint32_t>(entries.size());
    // The header is seven words. The last two, for the optional hash table, stay zero. With two
    // entries the translations' table starts at 44 and the texts at 60.
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    std::string bytes(translations + 8 * count, '\0');
    putWord(bytes, 0, 0x950412de, bigEndian);
    putWord(bytes, 4, revision, bigEndian);
    putWord(bytes, 8, count, bigEndian);
    putWord(bytes, 12, originals, bigEndian);
    putWord(bytes, 16, translations, bigEndian);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string* texts[] = {&entries[i].first, &entries[i].second};
        for (int which = 0; which < 2; ++which) {
            const std::uint32_t table = which == 0 ? originals : translations;
            // The length leaves out the closing NUL. The offset is the present end of the file, so
            // it must be written before the text is appended.
            putWord(bytes, table + 8 * i, static_cast<std::uint32_t>(texts[which]->size()),
                    bigEndian);
            putWord(bytes, table + 8 * i + 4, static_cast<std::uint32_t>(bytes.size()), bigEndian);
            bytes += *texts[which];
            bytes += '\0';
        }
    }
    return bytes;
}

// Enough texts for the search to halve many times, and texts whose first bytes sort apart
// only when they are compared unsigned, as msgfmt sorts them.
Entries manyEntries() {
    // The empty original carries the catalogue's header and sorts to the front.
    Entries entries = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {"Zebra", "Zebra (de)"},
        {"apple", "Apfel"},
        {"\xC3\x84rger %s", "\xE7\x85\xA9\xE6\x83\xB1 %s"},
        {"\x7F", "delete"},
    };
    for (int i = 0; i < 40; ++i) {
        entries.push_back({"text " + std::to_string(i), "Text " + std::to_string(i)});
    }
    return entries;
}

TEST(MoCatalogueTest, FindsEveryTranslationInEitherByteOrder) {
    const Entries entries = manyEntries();
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::string bytes = moFile(entries, bigEndian);
        const MoCatalogue catalogue(bytes);
        ASSERT_TRUE(catalogue.valid());
        for (const auto& [english, translation] : entries) {
            // The header entry is not a translation, and find returns null for it.
            if (english.empty()) continue;
            SCOPED_TRACE(english);
            const char* found = catalogue.find(english);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(std::string(found), translation);
        }
    }
}

TEST(MoCatalogueTest, ALaterMinorRevisionReads) {
    // The high half of the revision is the major number and the low half the minor one, so this is
    // 0.1.
    const std::string bytes = moFile({{"a", "b"}}, false, 0x00000001);
    const MoCatalogue catalogue(bytes);
    ASSERT_TRUE(catalogue.valid());
    EXPECT_STREQ(catalogue.find("a"), "b");
}

TEST(MoCatalogueTest, OnlyAWholeOriginalWithATranslationIsFound) {
    // Texts with a NUL inside need their length spelled out, or std::string would stop at the
    // first NUL: 4 + 1 + 5 is 10, and 5 + 1 + 7 is 13.
    const std::string bytes = moFile({
        {"", "Content-Type: text/plain; charset=UTF-8\n"},
        {"text", "Text"},
        {"untranslated", ""},
        // A text with a plural form holds both, NUL between; the singular alone is another.
        {std::string("file\0files", 10), std::string("Datei\0Dateien", 13)},
    });
    const MoCatalogue catalogue(bytes);
    ASSERT_TRUE(catalogue.valid());
    EXPECT_STREQ(catalogue.find("text"), "Text");
    // In turn: the header, an empty translation, a singular without its plural, a text cut short,
    // one too long, and two that are absent, the last sorting after every entry.
    for (const char* english : {"", "untranslated", "file", "tex", "text ", "absent", "zzz"}) {
        SCOPED_TRACE(english);
        EXPECT_EQ(catalogue.find(english), nullptr);
    }
}

TEST(MoCatalogueTest, BrokenLayoutHoldsNoTranslations) {
    // This file is 82 bytes long: "apple" is at 60, "Apfel" at 66, "text" at 72 and "Text" at 77.
    const std::string good = moFile({{"apple", "Apfel"}, {"text", "Text"}});
    // The texts begin after the header and two tables of two entries.
    const std::size_t firstText = 28 + 2 * 16;
    struct Broken {
        const char* what;
        std::string bytes;
    };
    std::vector<Broken> cases = {
        {"empty", ""},
        {"header cut short", good.substr(0, 19)},
        {"no magic", "\x95\x04\x12\xdf" + good.substr(4)},
        {"last text's NUL cut off", good.substr(0, good.size() - 1)},
        {"tables cut off", good.substr(0, firstText - 4)},
    };
    std::string majorRevision = good;
    putWord(majorRevision, 4, 0x00020000, false);
    cases.push_back({"major revision 2", majorRevision});
    std::string tableOutside = good;
    // Rounds 82 up to 84, so the table lies past the end but is still aligned to four bytes.
    putWord(tableOutside, 16, static_cast<std::uint32_t>(good.size() + 3) / 4 * 4, false);
    cases.push_back({"translations' table outside", tableOutside});
    std::string textOutside = good;
    // Word 32 is the first original's offset; the file's size is the first position outside it.
    putWord(textOutside, 28 + 4, static_cast<std::uint32_t>(good.size()), false);
    cases.push_back({"an original outside", textOutside});
    std::string tooLong = good;
    // In 32 bits, 60 + 0xFFFFFFF0 wraps round to 44, which looks as if it were inside the file.
    putWord(tooLong, 28, 0xFFFFFFF0, false);
    cases.push_back({"an original's length past the end", tooLong});
    std::string noNul = good;
    noNul[firstText + 5] = 'x';  // the NUL after "apple"
    cases.push_back({"a text not ended by NUL", noNul});
    std::string manyEntries = good;
    // At 8 bytes an entry, this count makes a table of 2^32 bytes, which is 0 in 32 bits.
    putWord(manyEntries, 8, 0x20000000, false);
    cases.push_back({"more entries than bytes", manyEntries});

    // The unchanged file must be valid, or the refusals below would prove nothing about the
    // changes.
    EXPECT_TRUE(MoCatalogue(good).valid());
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        // Exactly as long as the file, so that AddressSanitizer sees a read past its end.
        const std::vector<char> file(c.bytes.begin(), c.bytes.end());
        const MoCatalogue catalogue(std::string_view(file.data(), file.size()));
        EXPECT_FALSE(catalogue.valid());
        // One broken entry spoils the whole catalogue: "text" is not found even where only the
        // entry for "apple" was changed.
        EXPECT_EQ(catalogue.find("apple"), nullptr);
        EXPECT_EQ(catalogue.find("text"), nullptr);
    }
}

}  // namespace
