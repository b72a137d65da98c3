#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/section_scanner.h"
#include "files/text_stream.h"

namespace {

const char* const kFixedSections[] = {"US 1.02D", "UK 1.02E", "GR 1.02D", "FR 1.02D",
                                      "BIG5",     "S",        "",         "ABCDEFGHI"};
constexpr std::size_t kListedSections = 3;

std::string makeFolder() {
    const char* base = std::getenv("TMPDIR");
    if (!base || !*base) base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/kesmora-fuzz-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs the string's own buffer.
    if (!mkdtemp(&pattern[0])) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

const std::string& fuzzFolder();

void removeFolder() {
    // With an error code the removal reports failure without a filesystem exception, which would
    // end the process if it left an exit handler.
    std::error_code ignored;
    std::filesystem::remove_all(fuzzFolder(), ignored);
}

const std::string& fuzzFolder() {
    // Never destroyed, since the exit handler that removes the folder needs its name.
    static const std::string* const folder = [] {
        const std::string* made = new std::string(makeFolder());
        std::atexit(removeFolder);
        return made;
    }();
    return *folder;
}

}  // namespace

std::string fuzzPath(const char* name) {
    return fuzzFolder() + "/" + name;
}

void writeWhole(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // The close is checked too, because buffered bytes may be written only then.
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
}

bool readWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string asUtf16WithMark(const std::uint8_t* data, std::size_t size) {
    // The mark for little-endian order, so each low byte comes first: "A" becomes 41 00. Empty
    // input still gives these two bytes, which keeps it distinct from the empty result for text
    // that is not ASCII.
    std::string text = "\xFF\xFE";
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] >= 0x80) return std::string();
        text += static_cast<char>(data[i]);
        text += '\0';
    }
    return text;
}

std::vector<std::string> sectionsToTry(const std::string& path) {
    std::vector<std::string> sections(std::begin(kFixedSections), std::end(kFixedSections));
    TextStream stream;
    if (!stream.open(path.c_str())) return sections;
    const std::size_t fixedCount = sections.size();
    for (const std::string& name : listSections(stream)) {
        if (sections.size() == fixedCount + kListedSections) break;
        bool fixed = false;
        for (const char* section : kFixedSections) {
            fixed = fixed || name == section;
        }
        if (fixed) continue;
        TextStream again;
        require(again.open(path.c_str()) && findSection(again, name.c_str()));
        sections.push_back(name);
    }
    return sections;
}
