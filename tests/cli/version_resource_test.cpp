// kesmora-patch.exe's version resource, read back from the built program the way Explorer's
// Properties read it: the translation first, then the texts in that language.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The texts compared here are ASCII.
std::wstring wide(const char* text) {
    return std::wstring(text, text + std::strlen(text));
}

class VersionResourceTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so the tests can take info_ as
    // filled.
    void SetUp() override {
        const std::wstring path = wide(KESMORA_PATCH_EXE);
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        ASSERT_GT(size, 0u) << KESMORA_PATCH_EXE << " has no version resource";
        info_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info_.data()));
    }

    // The value at `path` in the resource and its length; nullptr when there is none.
    const void* query(const std::wstring& path, UINT& length) {
        void* data = nullptr;
        length = 0;
        // The pointer leads into info_ and holds only while that buffer stays as it is. The length
        // counts bytes for the root block and the translation, but characters for a text.
        if (!VerQueryValueW(info_.data(), path.c_str(), &data, &length)) return nullptr;
        return data;
    }

    // A text of the first translation, as Explorer shows it.
    std::wstring text(const wchar_t* name) {
        UINT length = 0;
        const auto* translation =
            static_cast<const WORD*>(query(L"\\VarFileInfo\\Translation", length));
        // A translation is a pair of WORDs, language then code page, so fewer than 4 bytes would
        // leave translation[1] outside the value.
        if (!translation || length < 4) return L"(no translation)";
        wchar_t path[64];
        // The texts lie under a key of eight hexadecimal digits: 0x0409 and 1200, which is 0x04b0,
        // give \StringFileInfo\040904b0\ProductName. The longest name asked for here,
        // OriginalFilename, makes 41 characters, within the 64 of the buffer.
        swprintf(path, 64, L"\\StringFileInfo\\%04x%04x\\%ls", translation[0], translation[1],
                 name);
        const auto* value = static_cast<const wchar_t*>(query(path, length));
        return value ? std::wstring(value) : L"(missing)";
    }

    std::vector<unsigned char> info_;
};

TEST_F(VersionResourceTest, OneTranslationUsEnglishInUnicode) {
    UINT length = 0;
    const auto* translation =
        static_cast<const WORD*>(query(L"\\VarFileInfo\\Translation", length));
    ASSERT_NE(translation, nullptr);
    // Exactly one pair: a second translation would make the length 8.
    ASSERT_EQ(length, 2 * sizeof(WORD));
    EXPECT_EQ(translation[0], 0x0409);  // English, United States
    EXPECT_EQ(translation[1], 1200);    // UTF-16
}

TEST_F(VersionResourceTest, NumbersAreTheProjectsVersion) {
    UINT length = 0;
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(query(L"\\", length));
    ASSERT_NE(fixed, nullptr);
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Each DWORD packs two 16-bit numbers, the more significant one in the high half. Version
    // 1.2.3 would be 0x00010002 and 0x00030000, the fourth number being 0.
    const DWORD high = KESMORA_VERSION_MAJOR << 16 | KESMORA_VERSION_MINOR;
    const DWORD low = KESMORA_VERSION_PATCH << 16;
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    // Only the flag bits that the mask marks as valid count.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);  // no debug or pre-release build
}

TEST_F(VersionResourceTest, ExplorersFieldsNameTheProductAndItsVersion) {
    struct Field {
        const wchar_t* name;
        std::wstring expected;
    };
    const std::wstring version = wide(KESMORA_VERSION);
    const Field fields[] = {
        {L"FileDescription", L"Kesmora Patcher command line"},
        {L"FileVersion", version},
        {L"ProductName", L"Kesmora Patcher"},
        {L"ProductVersion", version},
        {L"OriginalFilename", L"kesmora-patch.exe"},
        {L"InternalName", L"kesmora-patch"},
    };
    for (const Field& field : fields) {
        // A text that is not there comes back as a placeholder in brackets, which equals none of
        // the expected values, so the failure shows what was wrong.
        EXPECT_EQ(text(field.name), field.expected) << field.name;
    }
}

}  // namespace
