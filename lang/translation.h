#pragma once

#include <string>
#include <string_view>
#include <vector>

// The languages that have a catalogue built in, by the catalogues' names ("de", "zh_TW"),
// sorted. English has none: its texts are the catalogues' keys.
std::vector<std::string> builtInLanguages();

// Makes `language` the one that translated() shows: one of builtInLanguages(), or "" for
// English. Returns false, and shows English, for any other name. Not safe to call while
// another thread calls translated().
bool useLanguage(std::string_view language);

// The text of `english` in the language in use (UTF-8), or `english` itself where that
// language has no translation of it, or an empty one.
const char* translated(const char* english);
