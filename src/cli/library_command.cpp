// tovenka-cli library list | refresh | calendar: the viewpoint library file from the command line.
#include <chrono>

#include "cli/cli_arguments.h"
#include "astro/time_scales.h"
#include "cli/precise_commands.h"
#include "library/alignment_calendar.h"
#include "library/library_orders.h"
#include "base/phase_timing.h"
#include "library/library_refresh.h"
#include "library/library_service.h"
#include "base/utf8_text.h"
#include "library/precise_library_search.h"
#include "library/split_fields.h"
#include "library/viewpoint_library.h"

namespace tovenka::cli {
namespace {

// Today in Japan Standard Time (UTC+9) as a whole-day date value.
double TodayInJapan() {
    using namespace std::chrono;
    // Adding nine hours before flooring to whole days gives the calendar day in Japan: at 20:00
    // UTC it is already the next day there.
    const auto japan = floor<days>(system_clock::now() + hours(9));
    // The day count runs from 1970-01-01, so adding that date's value gives the program's date
    // value for the same day.
    return static_cast<double>(japan.time_since_epoch().count()) + EncodeDate(1970, 1, 1);
}

// An empty text means no --today was given.
double TodayArgument(const std::string& text) { return text.empty() ? TodayInJapan() : TodayDateArgument(text); }

// The library in a file that must exist, read through the library service; with no entry it
// holds the built-in rows, as the program would show them, and nothing is written.
ViewpointLibrary ExistingLibrary(const std::string& path) {
    LibraryService service(path);
    const LibraryLoad load = service.Read();
    // A missing file is refused here; only the refresh subcommand creates one.
    if (!load.fileFound) throw BadInput("no library file: " + path);
    // A file that is found but cannot be used is reported with the service's own error text.
    if (!load.status.ok) throw BadInput(load.status.error);
    return service.library();
}

// The calendar's --body for the sun's and the moon's days together.
constexpr std::string_view bothBodies = "both";

// Always an array, empty when there are no problems, so the output keeps the same shape.
nlohmann::ordered_json Problems(const std::vector<EntryProblem>& problems) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const EntryProblem& p : problems) list.push_back({{"entry", p.entry}, {"name", p.name}, {"message", p.message}});
    return list;
}

void AddListCommand(CLI::App& library, Action& action) {
    struct Args {
        // reading is the default; the check below refuses any value but the three names.
        std::string file, order = "reading";
    };
    auto args = std::make_shared<Args>();
    auto* cmd = library.add_subcommand("list", "The lines of the viewpoint list, one per line (UTF-8)");
    cmd->add_option("FILE", args->file, "location.csv (code page 932)")->required();
    cmd->add_option("--order", args->order, "reading, sunset or sunrise")
        ->check(CLI::IsMember({"reading", "sunset", "sunrise"}));
    cmd->callback([args, &action] {
        action = [args] {
            const ViewpointLibrary lib = ExistingLibrary(args->file);
            std::vector<std::string> lines;
            // The reading order is built from the library alone. BuildDateOrders gives both date
            // orders together, and one of them is picked.
            if (args->order == "reading") {
                lines = ListLines(lib, ListMode::ByReading, BuildReadingOrder(lib));
            } else {
                const DateOrders orders = BuildDateOrders(lib);
                lines = args->order == "sunset" ? ListLines(lib, ListMode::SunsetByDate, orders.sunsetOrder)
                                                : ListLines(lib, ListMode::SunriseByDate, orders.sunriseOrder);
            }
            // A name's control characters would steer the terminal: they are shown as \x1b.
            std::string text;
            // Each line is escaped on its own and then ended with a newline. A newline inside a
            // name is a control character too and is shown as \x0a, so it cannot split a line.
            for (const std::string& line : lines) text += EscapeControls(line) + "\n";
            // RunCli prints a JSON string result as raw text, without quotes and without adding a
            // newline of its own.
            return nlohmann::ordered_json(text);  // printed as it stands
        };
    });
}

void AddRefreshCommand(CLI::App& library, Action& action) {
    struct Args {
        std::string file, today;
    };
    auto args = std::make_shared<Args>();
    auto* cmd = library.add_subcommand(
        "refresh", "The start-up refresh: new alignment days for every due entry, written back to the file");
    cmd->add_option("FILE", args->file, "location.csv; created with the built-in rows when missing or empty")
        ->required();
    cmd->add_option("--today", args->today, "YYYY/MM/DD; default: today in Japan Standard Time");
    cmd->callback([args, &action] {
        // The date is read in the callback, so a bad --today fails as input before any file is
        // touched.
        const double today = TodayArgument(args->today);
        action = [args, today] {
            // Read, refreshed and written under the library's lock: a second refresh or the
            // window waits, and reads what this one wrote.
            LibraryService service(args->file);
            // The lock is taken before Open and lives until the action returns, so it covers the
            // read, the refresh and the write.
            const LibraryLock lock(args->file);
            // The load tells whether built-in rows were written, which is reported below as
            // builtInRowsWritten.
            const LibraryLoad load = service.Open();
            if (!load.status.ok) throw BadInput(load.status.error);
            // The immediately invoked lambda limits the timer to the refresh call, so the logged
            // phase leaves out opening the file and building the JSON.
            const RefreshAndSave result = [&] {
                const PhaseTimer timer("library-refresh");  // the window logs the same phase
                return service.Refresh(today, LibraryAlignmentSearch());
            }();
            // A refresh whose result could not be saved is an error, even though the search ran.
            if (!result.saved.ok) throw BadInput(result.saved.error);
            nlohmann::ordered_json changed = nlohmann::ordered_json::array();
            // One record per changed entry, with its line before and after.
            for (const EntryChange& c : result.report.changes) {
                changed.push_back({{"entry", c.entry}, {"name", c.name}, {"old", c.oldLine}, {"new", c.newLine}});
            }
            return nlohmann::ordered_json{{"file", args->file},
                                          {"today", FormatShortDate(today)},
                                          {"builtInRowsWritten", load.builtInRowsWritten},
                                          {"entries", service.library().libraryCount()},
                                          {"due", result.report.dueCount},
                                          {"searched", result.report.searchedCount},
                                          {"changed", changed},
                                          {"problems", Problems(result.report.problems)}};
        };
    });
}

void AddCalendarCommand(CLI::App& library, Action& action) {
    struct Args {
        // body defaults to the sun's name; the check below also admits "both", which names no
        // Body.
        std::string file, today, body{NameOf(Body::sun)};
        ModelOptions model;
    };
    auto args = std::make_shared<Args>();
    auto* cmd = library.add_subcommand("calendar", "An iCalendar file of every entry's alignment days of the year");
    cmd->add_option("FILE", args->file, "location.csv (code page 932)")->required();
    cmd->add_option("--today", args->today, "YYYY/MM/DD; default: today in Japan Standard Time");
    cmd->add_option("--body", args->body,
                    "sun (the default), moon (パール富士, always the precise model) or both")
        ->check(CLI::IsMember(ChoiceNames(Body::sun, {std::string(bothBodies)})));
    AddModelOption(*cmd, args->model);
    cmd->callback([args, &action] {
        const double today = TodayArgument(args->today);
        const bool precise = args->model.Precise();
        // ChoiceFromName gives no value for "both", so both flags below come out true.
        const std::optional<Body> body = ChoiceFromName<Body>(args->body);  // none: both
        const bool sun = body != Body::moon, moon = body != Body::sun;
        // The year searched must lie inside the precise model's years, or its last days would be
        // left out without a word.
        if (precise || moon) {
            // Moon days are only searched with the precise model, so either case needs the precise
            // year check.
            CheckPreciseYear(DecodeDate(today));
            // The last today whose searched span, today through today + 364, ends by the precise
            // model's last day.
            const double lastToday = EncodeDate(preciseLastYear, 12, 31) - 364;
            if (today > lastToday) {
                throw BadInput("the precise model covers the years to " + std::to_string(preciseLastYear) +
                               ": the year searched from --today would end on " + FormatShortDate(today + 364) +
                               "; the last --today is " + FormatShortDate(lastToday));
            }
        }
        // Sun only gives sun, both gives both, and moon only gives moon; sun and moon are never
        // both false.
        const CalendarBodies bodies = !moon ? CalendarBodies::sun : sun ? CalendarBodies::both : CalendarBodies::moon;
        action = [args, today, precise, sun, moon, bodies] {
            const ViewpointLibrary lib = ExistingLibrary(args->file);
            // A body that was not asked for gets a default-constructed search. The sun uses the
            // precise search only with --model precise, while the moon always does.
            const EntryAlignmentSearch sunSearch =
                !sun ? EntryAlignmentSearch() : precise ? PreciseLibraryAlignmentSearch() : LibraryAlignmentSearch();
            // Both searches go to CollectCalendarEntries together, which collects the entries for
            // the calendar.
            const CalendarEntries collected = CollectCalendarEntries(
                lib, today, sunSearch, moon ? PreciseLibraryMoonSearch() : EntryMoonSearch());
            // printed as it stands
            return nlohmann::ordered_json(AlignmentCalendar(collected.entries, today, precise, bodies));
        };
    });
}

}  // namespace

void AddLibraryCommand(CLI::App& app, Action& action) {
    auto* library = app.add_subcommand("library", "The viewpoint library file (location.csv)");
    // library on its own is refused: exactly one of list, refresh or calendar must follow.
    library->require_subcommand(1);
    // All three subcommands set the same action; the callback of the one given on the command line
    // is the one that sets it.
    AddListCommand(*library, action);
    AddRefreshCommand(*library, action);
    AddCalendarCommand(*library, action);
}

}  // namespace tovenka::cli
