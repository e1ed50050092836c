#pragma once
// Runs tovenka-cli in the test's process and keeps what it printed.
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

}  // namespace tovenka::cli
