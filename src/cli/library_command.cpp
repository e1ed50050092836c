#include "cli/cli_arguments.h"

namespace tovenka::cli {

void AddLibraryCommand(CLI::App&, Action&) {}

}  // namespace tovenka::cli
