#pragma once

#include <ostream>
#include <string>

#include "engine/report.h"

// The command line's voice, one message a line: the success message and notes to standard
// output, unless quiet; failures always to standard error. Consoles nest, on one thread:
// report() speaks through the one made last that still lives.
class Console {
public:
    Console(std::ostream& out, std::ostream& err, bool quiet);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void note(const std::string& text);
    void failure(const std::string& text);

    // Says `text` through the active console: the engine's success message (by its format)
    // is a note, every other message a failure.
    static int say(const char* format, const std::string& text);
    // The job's ReportFn, over say().
    static constexpr ReportFunction& report = reportTo<say>;

private:
    std::ostream& out_;
    std::ostream& err_;
    bool quiet_;
    Console* previous_;
};
