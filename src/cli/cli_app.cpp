#include "cli/cli_app.h"

#include "cli/cli_arguments.h"
#include "cli/precise_commands.h"

namespace tovenka::cli {

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"Tovenka: Mount Fuji's silhouette and the days the sun meets its summit", "tovenka-cli"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("tovenka-cli ") + TOVENKA_VERSION);
    Action action;
    AddGeometryCommand(app, action);
    AddSunCommands(app, action);
    AddMoonCommand(app, action);
    AddGridCommand(app, action);
    AddRenderCommand(app, action);
    AddAlignmentCommand(app, action);
    AddLibraryCommand(app, action);
    AddTerrainCommands(app, action);
    AddWhereCommand(app, action);

    // CLI11 takes its arguments in reverse order.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        RefuseStrayDashes(args);
        app.parse(reversed);
        const nlohmann::ordered_json result = action();
        // A subcommand that returns a bare string (a list, a calendar file) prints it as it stands.
        if (result.is_string()) out << result.get_ref<const std::string&>();
        else out << result.dump() << '\n';
        return 0;
    } catch (const CLI::Success& e) {  // --help on the tool or a subcommand, --version
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        err << "tovenka-cli: " << e.what() << '\n';
        return badInputStatus;
    } catch (const BadInput& e) {
        err << "tovenka-cli: " << e.what() << '\n';
        return badInputStatus;
    }
}

}  // namespace tovenka::cli
