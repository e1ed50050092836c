#pragma once
// tovenka-cli: the command-line face of the domain. Each subcommand prints one JSON object.
#include <ostream>
#include <string>
#include <vector>

namespace tovenka::cli {

// Exit status for input the tool cannot use (a message goes to `err`, one line).
inline constexpr int badInputStatus = 2;

// Runs the tool on the arguments after the program name.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tovenka::cli
