/*
 * Registers the alignment subcommand, which reads a viewpoint and an optional --today, then prints
 * the summit's direction and the days the sun meets the summit. The arguments are checked in the
 * callback, so bad input throws BadInput during parsing, and the work is stored in `action` to run
 * later. With --model precise the precise action gets the texts reread as any decimals. Otherwise
 * the float32 viewpoint goes to the refresh search or to the interactive search.
 */
#include <ctime>

#include "alignment/viewpoint_alignment.h"
#include "cli/cli_arguments.h"
#include "cli/precise_commands.h"

namespace tovenka::cli {
namespace {

// The system's local date, as a date value.
double SystemToday() {
    // localtime_r fills `local` in the system's time zone; tm_year counts from 1900 and tm_mon
    // from 0, hence the corrections.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

void AddAlignmentCommand(CLI::App& app, Action& action) {
    struct Args {
        std::string latitude, longitude, elevation;
        std::string today;
        bool refresh = false;
        ModelOptions model;
        PreciseAlignmentOptions precise;
    };
    // Shared so that the strings bound to the options outlive this function and the callback can
    // read them after parsing.
    auto args = std::make_shared<Args>();
    auto* cmd = app.add_subcommand("alignment", "The days the sun rises or sets on the summit, from today - 7 on");
    cmd->add_option("LAT", args->latitude, "latitude, degrees north")->required();
    cmd->add_option("LON", args->longitude, "longitude, degrees east")->required();
    cmd->add_option("ELEV", args->elevation, "elevation, metres")->required();
    cmd->add_option("--today", args->today, "YYYY/MM/DD; the system's date when left out");
    cmd->add_flag("--refresh", args->refresh,
                  "as the library's date refresh: the summit at 3700 m, no distance check, no messages");
    AddPreciseAlignmentOptions(*cmd, args->model, args->precise);
    // Runs once CLI11 has parsed this subcommand; `action` is captured by reference and must
    // outlive the parse, as RunCli's local does.
    cmd->callback([args, &action] {
        args->model.Check();
        const GeoPoint viewpoint{Latitude(args->latitude, "LAT"), Longitude(args->longitude, "LON"),
                                 Elevation(args->elevation, "ELEV")};
        const double today = args->today.empty() ? SystemToday() : TodayDateArgument(args->today);
        const bool refresh = args->refresh;
        if (args->model.Precise()) {
            if (refresh) throw BadInput("--refresh searches as the library does: not with --model precise");
            // The viewpoint above has already passed the float32 range checks; this path rereads
            // the same texts as full doubles for the precise model.
            action = PreciseAlignmentAction(DecimalArgument(args->latitude, "LAT"), DecimalArgument(args->longitude, "LON"),
                                            DecimalArgument(args->elevation, "ELEV"), DecodeDate(today), args->precise);
            return;
        }
        // Captures by value, because the action runs after this callback has returned.
        action = [viewpoint, today, refresh] {
            ViewpointAlignment a;
            if (refresh) {
                a = RefreshViewpointAlignment(viewpoint, today);
            } else {
                // The renderer leaves the summit's altitude at 3750 m for the interactive search.
                const float summitAltitude = ComputeSummitDirection(viewpoint, interactiveTargetHeight).summitAltitude;
                a = PrepareAlignmentSearch(viewpoint, summitAltitude, today);
            }
            nlohmann::ordered_json days = nlohmann::ordered_json::array();
            // Only the first alignmentCount entries of the result arrays hold days.
            for (int i = 0; i < a.results.alignmentCount; ++i) {
                days.push_back({{"date", FormatShortDate(a.results.alignmentDates[i])},
                                {"time", FormatLongTime(a.results.alignmentTimes[i])}});
            }
            // A refresh gives no message, so the JSON field is then null.
            const auto message = refresh ? std::nullopt : AlignmentMessage(a.status);
            return nlohmann::ordered_json{{"summitAzimuth", Stored(a.direction.summitAzimuth)},
                                          {"summitAltitude", Stored(a.direction.summitAltitude)},
                                          {"message", message ? nlohmann::ordered_json(*message) : nullptr},
                                          {"days", days}};
        };
    });
}

}  // namespace tovenka::cli
