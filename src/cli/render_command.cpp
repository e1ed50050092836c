#include "cli/cli_arguments.h"

namespace tovenka::cli {

void AddRenderCommand(CLI::App&, Action&) {}

}  // namespace tovenka::cli
