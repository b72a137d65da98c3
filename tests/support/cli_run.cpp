/*
 * Runs the command line inside the test process: each function turns a list of strings into an
 * argument vector, and string streams stand in for the console. expectRuns sends each row through
 * runKesmoraPatch, so files that one run leaves are there for the next.
 */
#include "support/cli_run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/run_cli.h"

namespace testing_support {

CliRun runKesmoraPatch(const std::vector<std::string>& args) {
    // The program name takes slot 0, so two arguments give a count of 3. The other slots point
    // into the strings of args, which must stay unchanged during the call.
    std::vector<const char*> argv{"kesmora-patch"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int status = runCli(static_cast<int>(argv.size()), argv.data(), out, err);
    return CliRun{status, out.str(), err.str()};
}

bool parseKesmoraPatchArgs(const std::vector<std::string>& args, CliOptions& options,
                           std::string& error) {
    std::vector<const char*> argv{"kesmora-patch"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return parseCliOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

void expectRuns(const std::vector<ExpectedRun>& runs) {
    for (const ExpectedRun& expected : runs) {
        // Adds the row's arguments to failures below, which otherwise all point at the same lines.
        SCOPED_TRACE(::testing::PrintToString(expected.args));
        const CliRun run = runKesmoraPatch(expected.args);
        EXPECT_EQ(run.out, expected.out);
        EXPECT_EQ(run.err, expected.err);
        EXPECT_EQ(run.status, expected.status);
    }
}

}  // namespace testing_support
