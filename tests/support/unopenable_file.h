#pragma once

#include <string>

namespace testing_support {

// The job's three files, each with the job's own message for one that it cannot open.
struct JobFileMessage {
    const char* file;
    const char* jobSays;
};
inline constexpr JobFileMessage kJobFileMessages[] = {
    {"Kesmora.exe", "Kesmora.exe not found."},
    {"patchData.ini", "Could not find file: patchData.ini"},
    {"customOffsets.ini", "Could not find offset file data \"customOffsets.ini\""},
};

// Makes the file at `path` one that is there but cannot be opened, for the object's life: a
// loop of symbolic links in its place on POSIX (even root cannot open that), or a handle that
// allows no sharing on Windows, as a program that holds the file would keep. The file is as it
// was afterwards.
class UnopenableFile {
public:
    explicit UnopenableFile(std::string path);
    ~UnopenableFile();
    UnopenableFile(const UnopenableFile&) = delete;
    UnopenableFile& operator=(const UnopenableFile&) = delete;

    // The system's words for why an open of it fails, as the program reports them.
    static std::string reason();

private:
    std::string path_;
    void* handle_ = nullptr;
};

}  // namespace testing_support
