#include "cli/cli_arguments.h"

namespace tovenka::cli {

void AddAlignmentCommand(CLI::App&, Action&) {}

}  // namespace tovenka::cli
