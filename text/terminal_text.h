#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a name from outside (a path, a file name, a data file's section) brings to a terminal is
// shown, never obeyed: every control character but the line feed and the tab is written as an
// escape of four characters, "\x1B" for ESC, as lint shows odd bytes. The control characters
// are C0 (0x00 to 0x1F), DEL (0x7F) and C1 (U+0080 to U+009F, as UTF-8 writes them: 0xC2 0x80
// to 0xC2 0x9F, one escape for each byte). Every other byte passes as it is, so text in any
// script, and in any code page, shows as it was given; so do backslashes, which Windows paths
// are full of.
std::string terminalText(std::string_view bytes);

// The same, handed to `write` piece by piece (runs of bytes that pass, and escapes) without
// taking any memory: for a stream that must print even when memory has run out.
template <typename Write>
void writeTerminalText(std::string_view bytes, Write&& write) {
    static const char kDigits[] = "0123456789ABCDEF";
    const auto escape = [&write](unsigned char byte) {
        const char text[4] = {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0x0F]};
        write(std::string_view(text, 4));
    };
    std::size_t run = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool c1 = byte == 0xC2 && i + 1 < bytes.size() &&
                        (static_cast<unsigned char>(bytes[i + 1]) & 0xE0) == 0x80;
        const bool c0 = (byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F;
        if (!c1 && !c0) continue;
        if (i > run) write(bytes.substr(run, i - run));
        escape(byte);
        if (c1) escape(static_cast<unsigned char>(bytes[++i]));
        run = i + 1;
    }
    if (bytes.size() > run) write(bytes.substr(run));
}
