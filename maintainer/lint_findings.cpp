#include "maintainer/lint_findings.h"

#include <algorithm>

#include "engine/report.h"
#include "maintainer/maintainer_messages.h"

namespace {

// In the order of Finding::Severity.
const char* const kSeverityNames[] = {"error", "warning", "note"};

}  // namespace

// Moves out of the caller's string; error, warning and note pass their own by-value parameter,
// which they do not use again.
void Findings::add(Finding::Severity severity, unsigned line, std::string& text) {
    findings_.push_back(Finding{severity, line, std::move(text)});
}

std::size_t Findings::count(Finding::Severity severity) const {
    return static_cast<std::size_t>(
        std::count_if(findings_.begin(), findings_.end(),
                      [severity](const Finding& f) { return f.severity == severity; }));
}

void Findings::print(std::ostream& out) const {
    std::vector<Finding> sorted = findings_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    for (const Finding& f : sorted) {
        const char* severity = kSeverityNames[static_cast<int>(f.severity)];
        out << (f.line > 0 ? formatText(maintainerMsg::kFindingAt, file_.c_str(), f.line, severity,
                                        f.text.c_str())
                           : formatText(maintainerMsg::kFindingInFile, file_.c_str(), severity,
                                        f.text.c_str()))
            << '\n';
    }
}
