/*
 * Implements the `render` subcommand, which draws the mountain's silhouette from a viewpoint into
 * a PNG or JPEG file and prints the view's geometry as JSON. The callback parses and checks every
 * argument first. A build with the drawing layer then stores an action that calls Render; any
 * other build throws BadInput after the same checks. Render starts a QGuiApplication if there is
 * none and renders the height grid with a seeded cloud band. It can overlay a day's sun track and
 * a day's moon track, then writes the file and reports the view fields with short summaries of
 * each track.
 */
#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include "cli/cli_arguments.h"
#include "terrain/summit_geometry.h"

#ifdef TOVENKA_CLI_WITH_DRAW
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "terrain/cloud_band.h"
#include "terrain/draw/cloud_picture.h"
#include "terrain/draw/jpeg_writer.h"
#include "terrain/draw/render_view.h"
#include "alignment/draw/body_track_drawing.h"
#include "alignment/draw/body_track_drawing.h"
#include "alignment/moon_search.h"
#include "astro/precise_moon.h"
#include "astro/sun_position.h"
#endif
#include "cli/precise_commands.h"

namespace tovenka::cli {
namespace {

struct ViewSize {
    int width = 0, height = 0;
};

// "WxH", each side 1 to 8000 pixels.
ViewSize SizeArgument(const std::string& text) {
    // One to five digits per side keeps stoi from overflowing; the range test then narrows each
    // side to 1..8000. regex_match must match the whole text. For example, "1017x354" passes,
    // while "0x10" and "9000x10" are refused.
    static const std::regex pattern(R"((\d{1,5})[xX](\d{1,5}))");
    std::smatch m;
    if (std::regex_match(text, m, pattern)) {
        const ViewSize size{std::stoi(m[1]), std::stoi(m[2])};
        if (size.width >= 1 && size.width <= 8000 && size.height >= 1 && size.height <= 8000) return size;
    }
    throw BadInput("--size must be WIDTHxHEIGHT with each side from 1 to 8000 pixels: " + text);
}

// --seed: a whole number that fits 64 bits unsigned; none when left out.
std::optional<std::uint64_t> SeedArgument(const std::string& text) {
    // An empty --seed means no seed, so Render picks a new cloud offset on each run.
    if (text.empty()) return std::nullopt;
    std::uint64_t seed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // from_chars on an unsigned type accepts no sign and reports overflow in `ec`. The end test
    // refuses trailing characters; for example, "12a" stops at "a" and is refused.
    if (ec != std::errc() || end != text.data() + text.size()) {
        throw BadInput("--seed must be a whole number from 0 to 18446744073709551615: \"" + text + "\"");
    }
    return seed;
}

enum class PictureFile { png, jpeg };

PictureFile OutputKind(const std::string& path) {
    // Matches the whole path, ignoring case: "view.PNG" is PNG, and both ".jpg" and ".jpeg" are
    // JPEG.
    static const std::regex png(R"(.*\.png)", std::regex::icase), jpeg(R"(.*\.jpe?g)", std::regex::icase);
    if (std::regex_match(path, png)) return PictureFile::png;
    if (std::regex_match(path, jpeg)) return PictureFile::jpeg;
    throw BadInput("--out must name a .png, .jpg or .jpeg file: " + path);
}

#ifdef TOVENKA_CLI_WITH_DRAW
// Fonts need a QGuiApplication; without a display the offscreen platform serves.
void EnsureGuiApplication() {
    // Runs at most once per process: a second call finds the instance already made.
    if (QCoreApplication::instance()) return;
    // The offscreen platform is set only when the environment does not already name one.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The tool's standard error carries one line for bad input and nothing else: Qt's own
    // notes about the platform (no runtime folder and the like) are dropped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        // Only critical and fatal messages reach standard error; every lower level is dropped.
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    });
    // Static, because a QGuiApplication needs its argc and argv to stay valid for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "tovenka-cli";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // lives as long as the process
}

nlohmann::ordered_json Render(const GeoPoint& viewpoint, ViewSize size, const std::string& out, PictureFile kind,
                              bool alignment, std::optional<std::uint64_t> seed, std::optional<CivilDate> sunDate,
                              std::optional<CivilDate> moonDate) {
    EnsureGuiApplication();
    const HeightGrid grid = LoadEmbeddedHeightGrid();
    const QImage cloud = LoadCloudPicture();
    const std::uint64_t cloudSeed =
        seed ? *seed : static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // The cloud band's offset depends on the seed, the cloud picture's width and the output width.
    RenderRequest request{viewpoint, size.width, size.height, alignment, CloudOffset(cloudSeed, cloud.width(), size.width)};
    RenderedView view = RenderView(grid, cloud, request);
    // The day's sun track, laid over the picture by a bitwise AND as the window shows it.
    std::optional<BodyTrackDrawing> sun;
    if (sunDate) {
        // A fresh state for each call, so one render never carries state into another.
        SunriseState sunriseState;  // as in a freshly started program
        const double date = EncodeDate(sunDate->year, sunDate->month, sunDate->day);
        sun = DrawSunTrack(view.fields, date, viewpoint,
                           SemidiameterAtNoon(sunDate->year, sunDate->month, sunDate->day, viewpoint.latitude,
                                              viewpoint.longitude),
                           sunriseState);
        // The sun overlay is combined before the moon is drawn, so the moon's drawing gets a
        // picture that already holds the sun track.
        CombineSunOverlay(view.picture, sun->overlay);
    }
    // The day's moon (the precise model) every two minutes, its discs with their lit parts.
    std::optional<MoonTrackPicture> moon;
    if (moonDate) {
        const std::vector<MoonTrackPoint> track =
            ComputeMoonTrack({viewpoint.latitude, viewpoint.longitude, viewpoint.elevation}, *moonDate);
        const double date = EncodeDate(moonDate->year, moonDate->month, moonDate->day);
        moon = DrawMoonTrack(view.picture, track, view.fields.Projection(), HorizonDip(viewpoint.elevation),
                             TrackDateLine(date));
    }
    if (kind == PictureFile::png) {
        // A failed save becomes BadInput, the tool's one error path.
        if (!view.picture.save(QString::fromStdString(out), "PNG")) throw BadInput("cannot write " + out);
    } else {
        try {
            WriteJpeg(view.picture, out);
        } catch (const JpegError& e) {
            // A JPEG error is reported through BadInput as well, with the writer's message.
            throw BadInput(e.what());
        }
    }
    const ViewFields& f = view.fields;
    nlohmann::ordered_json result{{"summitAzimuth", Stored(f.summitAzimuth)},
            {"viewCentreAltitude", Stored(f.viewCentreAltitude)},
            {"summitAltitude", Stored(f.summitAltitude)},
            {"summitDistance", Stored(f.summitDistance)},
            {"pixelsPerDegree", Stored(f.pixelsPerDegree)},
            {"referenceFocalLength", f.referenceFocalLength},
            {"summitTopY", f.summitTopY},
            {"azimuthMinimum", f.azimuthMinimum},
            {"azimuthMaximum", f.azimuthMaximum},
            {"altitudeMinimum", f.altitudeMinimum},
            {"altitudeMaximum", f.altitudeMaximum},
            {"edgeAltitude", f.edgeAltitude},
            {"edgeY", f.edgeY},
            {"baseY", f.baseY},
            {"sector", f.sector},
            {"scaleFirst", f.scaleFirst},
            {"scaleLast", f.scaleLast}};
    if (sun) {
        const Track& t = sun->track;
        // Track times are whole seconds, turned into a fraction of a day for formatting.
        const auto time = [](std::int32_t seconds) { return FormatLongTime(seconds / 86400.0); };
        result["trackCount"] = t.trackCount;
        result["trackInView"] = t.trackInView;
        result["riseMode"] = t.riseMode;
        // Both times are null when the track has no points; otherwise they are the first entry and
        // the entry at trackCount - 1.
        result["firstTrackTime"] = t.trackCount > 0 ? nlohmann::ordered_json(time(t.trackSeconds[0])) : nullptr;
        result["lastTrackTime"] =
            t.trackCount > 0 ? nlohmann::ordered_json(time(t.trackSeconds[static_cast<std::size_t>(t.trackCount - 1)]))
                             : nullptr;
        // The miss message is printed only when it is due; otherwise it is null.
        result["message"] = sun->missMessageDue ? nlohmann::ordered_json(sun->missMessage) : nullptr;
    }
    if (moon) {
        const auto time = [](const std::optional<double>& t) {
            // An empty first or last time prints as null.
            return t ? nlohmann::ordered_json(SecondsText(*t)) : nlohmann::ordered_json(nullptr);
        };
        result["moonTrackDrawn"] = moon->drawn;
        result["firstMoonTime"] = time(moon->first);
        result["lastMoonTime"] = time(moon->last);
    }
    return result;
}
#endif

}  // namespace

void AddRenderCommand(CLI::App& app, Action& action) {
    struct Args {
        // Kept as text and parsed by Latitude, Longitude and Elevation in the callback.
        std::string position[3];
        // The default size goes through SizeArgument like a given one.
        std::string size = "1017x354", out;
        bool alignment = false;
        std::string seed;
        std::string sunDate, moonDate;
    };
    auto args = std::make_shared<Args>();
    auto* cmd = app.add_subcommand("render", "Draw Mount Fuji's silhouette as seen from a viewpoint into a PNG or JPEG file");
    cmd->add_option("LAT", args->position[0], "viewpoint latitude, degrees north")->required();
    cmd->add_option("LON", args->position[1], "viewpoint longitude, degrees east")->required();
    cmd->add_option("ELEV", args->position[2], "viewpoint elevation, metres")->required();
    cmd->add_option("--size", args->size, "picture size WIDTHxHEIGHT in pixels (default 1017x354)");
    cmd->add_option("--out", args->out, "picture file: .png or .jpg")->required();
    cmd->add_flag("--alignment", args->alignment, "the alignment display: a flat silhouette against an orange sky");
    cmd->add_option("--seed", args->seed, "fixes the cloud band's offset, so that two runs give the same picture");
    cmd->add_option("--sun-date", args->sunDate, "YYYY/MM/DD: draws that day's sun track over the picture");
    cmd->add_option("--moon-date", args->moonDate,
                    "YYYY/MM/DD: draws that day's moon (the precise model) every two minutes with its phase");
    cmd->callback([args, &action] {
        const GeoPoint viewpoint{Latitude(args->position[0], "LAT"), Longitude(args->position[1], "LON"),
                                 Elevation(args->position[2], "ELEV")};
        // Every argument is checked before the build test below, so bad input is refused the same
        // way in both builds.
        const ViewSize size = SizeArgument(args->size);
        const PictureFile kind = OutputKind(args->out);
        std::optional<CivilDate> sunDate;
        if (!args->sunDate.empty()) sunDate = DateArgument(args->sunDate);
        std::optional<CivilDate> moonDate;
        if (!args->moonDate.empty()) {
            moonDate = DateArgument(args->moonDate);
            // Only the moon date must lie in the precise model's years; the sun date has no such
            // check.
            CheckPreciseYear(*moonDate);
        }
#ifdef TOVENKA_CLI_WITH_DRAW
        const std::optional<std::uint64_t> seed = SeedArgument(args->seed);
        // Capturing by copy also copies the shared pointer `args`, which keeps --out and
        // --alignment alive until the action runs.
        action = [=] { return Render(viewpoint, size, args->out, kind, args->alignment, seed, sunDate, moonDate); };
#else
        (void)viewpoint, (void)size, (void)kind, (void)action, (void)sunDate, (void)moonDate, (void)SeedArgument(args->seed);
        throw BadInput("render: this build has no drawing layer (configured without Qt)");
#endif
    });
}

}  // namespace tovenka::cli
