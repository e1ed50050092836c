#pragma once
// Runs tovenka-cli in the test's process and keeps what it printed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"

namespace tovenka::cli {

struct ToolRun {
    int status;
    std::string out, err;
};

inline ToolRun RunTool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

// The tool refuses `args`: status 2, nothing on standard output, one line on standard error.
inline void ExpectRefused(const std::vector<std::string>& args) {
    const ToolRun r = RunTool(args);
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_EQ(r.status, badInputStatus) << joined;
    EXPECT_EQ(r.out, "") << joined;
    ASSERT_FALSE(r.err.empty()) << joined;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << joined << r.err;
}

}  // namespace tovenka::cli
