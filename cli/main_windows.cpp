// kesmora-patch on Windows: UTF-8 arguments, output that shows every name in any code page,
// and an own console window kept open until it has been read.
#include <windows.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/cli_messages.h"
#include "cli/console_wait.h"
#include "cli/run_cli.h"
#include "lang/translation.h"
#include "text/unicode.h"
#include "text/windows_text.h"

namespace {

// Standard output or error. A console gets UTF-16, which it shows in any code page; a file or
// pipe gets UTF-8 with CR LF. Text is written whole at each flush, so no character is split.
class StandardHandleBuffer : public std::streambuf {
public:
    explicit StandardHandleBuffer(DWORD which) : handle_(GetStdHandle(which)) {}
    ~StandardHandleBuffer() override { sync(); }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            pending_ += traits_type::to_char_type(c);
        }
        return traits_type::not_eof(c);
    }

    int sync() override {
        if (pending_.empty()) return 0;
        const std::wstring text = screenTextOf(pending_);
        pending_.clear();
        DWORD mode;
        bool written;
        if (GetConsoleMode(handle_, &mode)) {
            written = writeAll(text, [this](const wchar_t* part, DWORD size, DWORD* done) {
                return WriteConsoleW(handle_, part, size, done, nullptr);
            });
        } else {
            std::string bytes;
            for (const char c : utf16ToUtf8(std::u16string(text.begin(), text.end()))) {
                if (c == '\n') bytes += '\r';
                bytes += c;
            }
            written = writeAll(bytes, [this](const char* part, DWORD size, DWORD* done) {
                return WriteFile(handle_, part, size, done, nullptr);
            });
        }
        return written ? 0 : -1;
    }

private:
    // A write may take only part of the text. Returns false on an error or a zero write.
    template <typename Text, typename Write>
    static bool writeAll(const Text& text, Write write) {
        for (std::size_t done = 0; done < text.size();) {
            DWORD written = 0;
            if (!write(text.data() + done, static_cast<DWORD>(text.size() - done), &written) ||
                written == 0) {
                return false;
            }
            done += written;
        }
        return true;
    }

    HANDLE handle_;
    std::string pending_;
};

ConsoleState consoleState() {
    ConsoleState console;
    DWORD processes[2];
    console.attachedProcesses = GetConsoleProcessList(processes, 2);
    DWORD mode = 0;
    console.inputIsConsole = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
    console.outputIsConsole = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
    return console;
}

// Reads console input up to a line end, which the console delivers on Enter.
void waitForEnter() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    wchar_t line[256];
    DWORD read = 0;
    while (ReadConsoleW(input, line, 256, &read, nullptr) && read > 0) {
        if (std::wstring(line, read).find_first_of(L"\r\n") != std::wstring::npos) return;
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(fromWide(argv[i]));
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(argument.c_str());

    StandardHandleBuffer outBuffer(STD_OUTPUT_HANDLE);
    StandardHandleBuffer errBuffer(STD_ERROR_HANDLE);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    const int status = runCli(argc, pointers.data(), out, err);
    if (waitsForEnterBeforeClosing(consoleState())) {
        out << translated(cliMsg::kPressEnter) << std::endl;
        waitForEnter();
    }
    return status;
}
