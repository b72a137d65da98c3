#pragma once

#include <ostream>
#include <string>
#include <vector>

// One lint finding, printed as compilers do: "file:line: severity: text".
struct Finding {
    enum class Severity { error, warning, note };
    Severity severity;
    unsigned line;  // from 1; 0 for the file as a whole
    std::string text;
};

// The findings of one file.
class Findings {
public:
    explicit Findings(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    void error(unsigned line, std::string text) { add(Finding::Severity::error, line, text); }
    void warning(unsigned line, std::string text) { add(Finding::Severity::warning, line, text); }
    void note(unsigned line, std::string text) { add(Finding::Severity::note, line, text); }

    std::size_t count(Finding::Severity severity) const;
    // One finding per line, sorted by line, then in the order found.
    void print(std::ostream& out) const;

private:
    void add(Finding::Severity severity, unsigned line, std::string& text);

    std::string file_;
    std::vector<Finding> findings_;
};
