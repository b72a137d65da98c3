/*
 * File helpers for tests: scoped folders, a scoped working directory, whole-file reads and writes,
 * and predictable contents. The two classes undo their change in the destructor, so a
 * WorkingDirectory inside a TempDir should be declared after it and be destroyed first.
 */
#include "support/test_files.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() : TempDir(fs::temp_directory_path()) {}

TempDir::TempDir(const fs::path& base) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        path_ = base / ("kesmora-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        // False means that the name already exists, so the loop tries the next counter value;
        // other errors throw.
        if (fs::create_directory(path_)) return;
    }
}

fs::path memoryTempBase() {
    std::error_code ignored;
    const fs::path shm = "/dev/shm";
    const fs::path probe =
        shm / ("kesmora-probe-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Creating a folder proves that the place is writable, which a check for existence would not.
    if (fs::create_directory(probe, ignored)) {
        fs::remove(probe, ignored);
        return shm;
    }
    return fs::temp_directory_path();
}

TempDir::~TempDir() {
    // Cleanup errors are dropped, since an exception leaving a destructor ends the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

// The old folder is saved in the initializer, before the body changes it.
WorkingDirectory::WorkingDirectory(const fs::path& path) : previous_(fs::current_path()) {
    fs::current_path(path);
}

WorkingDirectory::~WorkingDirectory() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(fs::u8path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Also catches a failed open, after which the write does nothing.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readFile(const std::string& path) {
    std::ifstream in(fs::u8path(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const std::string& path) { return fs::exists(fs::u8path(path)); }

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order, so sorting makes comparisons with a fixed list
    // possible.
    std::sort(names.begin(), names.end());
    return names;
}

bool isResultName(const std::string& name) {
    const std::string start = "Kesmora.exe.", end = ".exe";
    // The length test comes first, so the offsets below stay in range: 12 + 3 + 4 = 19 characters.
    if (name.size() != start.size() + 3 + end.size() || name.compare(0, start.size(), start) != 0 ||
        name.compare(name.size() - end.size(), end.size(), end) != 0) {
        return false;
    }
    return std::all_of(name.begin() + start.size(), name.begin() + start.size() + 3,
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string patternBytes(std::size_t size) {
    std::string bytes(size, '\0');
    // 7 is odd, so each full block of 256 holds every value once. Adding i / 256 shifts each block
    // by one: byte 0 is 0, byte 256 is 1, so data misplaced by one block differs.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

}  // namespace testing_support
