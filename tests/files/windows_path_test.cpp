// Where a path meets Windows, under Wine: the names the wide API is given.
#include "files/windows_path.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// On success the returned length leaves out the terminator, so it is the string's exact size. The
// folder must fit the buffer, since otherwise the call returns the size it needs.
std::wstring currentFolder() {
    wchar_t folder[MAX_PATH * 4];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH * 4, folder);
    return std::wstring(folder, length);
}

// "ddddddddd\ddddddddd\...": folders of 9 characters, `length` characters in all.
std::string folders(std::size_t length) {
    std::string path;
    for (std::size_t i = 1; i <= length; ++i)
        path += i % 10 == 0 ? '\\' : 'd';
    return path;
}

// Widens byte by byte without decoding, so it is right for ASCII only.
std::wstring wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

TEST(WindowsPathTest, PathsWithinTheLegacyLimitPassAsTheyAre) {
    // 3 + 256 = 259 characters; MAX_PATH is 260 and counts the terminator.
    const std::string within = "C:\\" + folders(256);  // 259 characters, the most allowed
    for (const std::string& path :
         {std::string("Kesmora.exe"), std::string("..\\Games/Kesmora.exe"),
          std::string("C:/Games/./Kesmora.exe"), within, std::string("\\\\?\\C:\\x")}) {
        SCOPED_TRACE(path);
        std::wstring name;
        EXPECT_TRUE(windowsPath(path.c_str(), name));
        EXPECT_EQ(name, wide(path));
    }
    std::wstring name;
    EXPECT_TRUE(windowsPath("Spiele \xC3\x84\\\xE9\x81\x8A\\\xD0\x98", name));
    EXPECT_EQ(name, L"Spiele \u00C4\\\u904A\\\u0418");
}

TEST(WindowsPathTest, LongerPathsTakeTheFullLongForm) {
    const std::string deep = folders(305);
    const struct {
        const char* what;
        std::string path;
        std::wstring name;
    } cases[] = {
        {"one past the limit", "C:\\" + folders(257), L"\\\\?\\C:\\" + wide(folders(257))},
        {"slashes and dots", "C:/a/../" + deep, L"\\\\?\\C:\\" + wide(deep)},
        {"relative", deep, L"\\\\?\\" + currentFolder() + L"\\" + wide(deep)},
        {"a share", "\\\\server\\share\\" + deep, L"\\\\?\\UNC\\server\\share\\" + wide(deep)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring name;
        EXPECT_TRUE(windowsPath(c.path.c_str(), name));
        EXPECT_EQ(name, c.name);
    }
}

TEST(WindowsPathTest, TextThatIsNotUtf8NamesNoFile) {
    std::wstring name;
    // \xC4 opens a two-byte sequence, but a backslash follows instead of a continuation byte.
    // Replacing the bad byte would yield the name of some other file, so the conversion has to
    // fail.
    EXPECT_FALSE(windowsPath("Spiele \xC4\\Kesmora.exe", name));
}

}  // namespace
