#pragma once

#include <string>
#include <vector>

namespace testing_support {

// The encodings with a byte-order mark that Windows tools write: Notepad's "Unicode" and
// "Unicode big endian", Windows PowerShell 5.1's `>`, and UTF-8 with a mark.
enum class Marked { utf16LE, utf16BE, utf8 };
inline const std::vector<Marked> kMarkedEncodings = {Marked::utf16LE, Marked::utf16BE,
                                                     Marked::utf8};
const char* nameOf(Marked encoding);

// `utf8` saved in `encoding`, its byte-order mark first; empty when `utf8` is no UTF-8.
std::string withMark(const std::string& utf8, Marked encoding);

}  // namespace testing_support
