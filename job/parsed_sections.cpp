/*
 * Caches parsed sections by name beside a copy of their source text. Lookup goes by name alone, so
 * keepFor has to run before get when the stream may hold different text.
 */
#include "job/parsed_sections.h"

#include <utility>

const ParsedSections::Section& ParsedSections::get(TextStream& patchFile, const std::string& name) {
    const auto found = sections_.find(name);
    if (found != sections_.end()) return found->second;
    auto list = std::make_shared<PatchList>();
    Section section;
    section.lines = readPatchSection(patchFile, name.c_str(), *list);
    section.list = std::move(list);
    return sections_.emplace(name, std::move(section)).first->second;
}

void ParsedSections::keepFor(TextStream& patchFile) {
    patchFile.clear();
    patchFile.rewind();
    const TextCursor text = patchFile.cursor();
    // Equal sizes are required first, so compare stays within the new text.
    if (text_.size() == static_cast<std::size_t>(text.end - text.pos) &&
        text_.compare(0, text_.size(), text.pos, text_.size()) == 0) {
        return;
    }
    sections_.clear();
    text_.assign(text.pos, text.end);
}
