#include "text/windows_text.h"

#include <windows.h>

#include <algorithm>

#include "text/text_encoding.h"
#include "text/unicode.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows's wide text is UTF-16");

namespace {

// Appends `text` in the ANSI code page, with no best-fit mapping. Returns false, appending
// nothing, if some character has no bytes there.
bool appendAnsi(std::u16string_view text, std::string& bytes) {
    if (text.empty()) return true;
    const wchar_t* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int size = static_cast<int>(text.size());
    BOOL substituted = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, size, nullptr, 0,
                                           nullptr, &substituted);
    if (length <= 0 || substituted) return false;
    const std::size_t at = bytes.size();
    bytes.resize(at + static_cast<std::size_t>(length));
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, size, &bytes[at], length, nullptr,
                        nullptr);
    return true;
}

class AnsiTextBytes : public TextBytes {
public:
    void appendUtf16(std::u16string_view text, std::string& bytes,
                     std::vector<std::size_t>& unwritable) const override {
        if (appendAnsi(text, bytes)) return;
        // Character by character, to find the ones without bytes.
        for (std::size_t i = 0; i < text.size();) {
            const bool pair =
                isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1]);
            const std::size_t length = pair ? 2 : 1;
            if (!appendAnsi(text.substr(i, length), bytes)) {
                unwritable.push_back(bytes.size());
                bytes += '?';
            }
            i += length;
        }
    }

    void appendUtf8(std::string_view text, std::string& bytes,
                    std::vector<std::size_t>& unwritable) const override {
        // Ill-formed UTF-8 becomes U+FFFD, which no ANSI code page has, so it is unwritable.
        const int size = static_cast<int>(text.size());
        const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
        std::u16string wide(static_cast<std::size_t>(std::max(length, 0)), u'\0');
        if (length > 0) {
            MultiByteToWideChar(CP_UTF8, 0, text.data(), size, reinterpret_cast<wchar_t*>(&wide[0]),
                                length);
        }
        appendUtf16(wide, bytes, unwritable);
    }
};

class AnsiCodePage : public CodePage {
public:
    bool isLeadByte(unsigned char byte) const override {
        return IsDBCSLeadByteEx(CP_ACP, byte) != 0;
    }
    std::u16string decode(std::string_view bytes) const override {
        if (bytes.empty()) return std::u16string();
        const int size = static_cast<int>(bytes.size());
        const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
        std::u16string text(static_cast<std::size_t>(length), u'\0');
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(&text[0]),
                            length);
        return text;
    }
};

}  // namespace

std::string fromWide(const wchar_t* text) {
    return utf16ToUtf8(reinterpret_cast<const char16_t*>(text));
}

bool toWide(const std::string& utf8, std::wstring& wide) {
    std::u16string utf16;
    if (!utf8ToUtf16(utf8, utf16)) return false;
    wide.assign(utf16.begin(), utf16.end());
    return true;
}

std::wstring screenTextOf(const std::string& message) {
    const std::u16string text = screenText(message, AnsiCodePage());
    return std::wstring(text.begin(), text.end());
}

bool toPlatformBytes(const std::string& utf8, std::string& bytes) {
    std::u16string utf16;
    if (!utf8ToUtf16(utf8, utf16)) return false;
    // A UTF-8 code page needs no conversion, and refuses appendAnsi's flags.
    if (GetACP() == CP_UTF8) {
        bytes = utf8;
        return true;
    }
    bytes.clear();
    return appendAnsi(utf16, bytes);
}

// Without best-fit mapping, a character that the code page lacks is unwritable instead of
// becoming a look-alike.
const TextBytes& platformTextBytes() {
    static const AnsiTextBytes ansi;
    // A UTF-8 code page refuses the flag that turns best-fit mapping off.
    if (GetACP() == CP_UTF8) return utf8TextBytes();
    return ansi;
}
