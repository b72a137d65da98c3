#pragma once

#include <ostream>
#include <string>

#include "engine/report.h"

// The command line's voice, one message a line: the success message and notes to standard
// output, unless quiet; failures always to standard error.
class Console final : public Reporter {
public:
    Console(std::ostream& out, std::ostream& err, bool quiet);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void note(const std::string& text);
    void failure(const std::string& text);
    // A failure given by its English text, with nothing to format: its translation.
    void failure(const char* english);

    // A success is a note, every other message a failure.
    int say(Kind kind, const std::string& text) override;

private:
    std::ostream& out_;
    std::ostream& err_;
    bool quiet_;
};
