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
    // The path of `name` inside the folder, as text.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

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

// Whole files as bytes, in binary mode.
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
