#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    // Under `base` instead.
    explicit TempDir(const fs::path& base);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    // The path of `name` (UTF-8) inside the folder, as UTF-8 text: the program's own form.
    std::string file(const std::string& name) const {
        return (path_ / fs::u8path(name)).u8string();
    }

private:
    fs::path path_;
};

// A folder in memory (/dev/shm) where the system has one, else the temporary folder: for
// tests that write much or sync often, which a disk would make slow.
fs::path memoryTempBase();

// Makes a folder the working folder for the life of the object.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const fs::path& path);
    ~WorkingDirectory();

private:
    fs::path previous_;
};

// A name in accented Latin, Traditional Chinese and Cyrillic (UTF-8): no code page of Windows
// holds all three.
inline const std::string kNameInThreeScripts =
    "Spiele \xC3\x84 \xE9\x81\x8A\xE6\x88\xB2 \xD0\x98\xD0\xB3\xD1\x80\xD0\xB0";

// Whole files as bytes, in binary mode. Paths are UTF-8.
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool exists(const std::string& path);

// The names in a folder, sorted.
std::vector<std::string> namesIn(const fs::path& folder);

// Whether `name` is one that a job gives its result: "Kesmora.exe.NNN.exe".
bool isResultName(const std::string& name);

// `size` bytes of a repeating pattern that holds every byte value, CR, LF and 0x1A among them.
std::string patternBytes(std::size_t size);

}  // namespace testing_support
