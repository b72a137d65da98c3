#pragma once

#include <cstddef>
#include <string_view>

// Hands `bytes` to `write` in pieces as a terminal may show them, never obey them: each byte of
// a control character but line feed and tab becomes an escape such as "\x1B". Control
// characters are C0, DEL and C1 in UTF-8 (0xC2 0x80 to 0xC2 0x9F). Every other byte passes
// unchanged. Takes no memory, for output that must work when memory has run out.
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
