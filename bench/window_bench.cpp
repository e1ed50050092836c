// The window as its user feels it, measured inside the real program's window (it needs a display:
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/tovenka_window_bench
// or the desktop's own). Each window measurement runs in a fresh process of this program started
// as the program starts, with the timing log on, and reads the log's lines:
//   - the first paint with the six built-in rows, and with a library of 300 due entries;
//   - the window's start-up refresh of those 300 entries against `tovenka-cli library refresh`
//     on the same file right after it;
//   - the process's CPU time per mouse move over the sun track (200 moves, each with its
//     repaint), and the main thread's CPU time per viewpoint change (with its repaint), with 太陽
//     and with 月 chosen;
//   - a refresh of 30,000 due entries through `tovenka-cli library refresh`.
// It prints the figures; it checks nothing.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <map>
#include <unistd.h>

#include "app/window/application_setup.h"
#include "app/window/tform1.h"
#include "base/date_value.h"
#include "base/phase_timing.h"
#include "base/vector_state.h"
#include "due_library.h"

namespace tovenka {
namespace {

constexpr const char* benchToday = "2026/12/13";

double CpuMilliseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Milliseconds since the process was started (exec), from /proc: 10 ms steps.
double MillisecondsSinceExec() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20) return -1;
    const double startTicks = fields[19].toDouble();  // field 22 of the whole line
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - startTicks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void ProcessEventsFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// One window, started as the program starts it, on a temporary program folder (with `library`
// as its location.csv when given), offline, "today" fixed.
int RunWindow(int argc, char** argv, const QString& library) {
    MarkProgramStart();
    ClearUpperVectorState();
    PrepareApplication();
    QApplication app(argc, argv);
    LogPhase("bench-application-created", MillisecondsSinceProgramStart());
    QTemporaryDir folder;
    QDir().mkpath(folder.path() + "/program");
    if (!library.isEmpty()) QFile::copy(library, folder.path() + "/program/location.csv");
    WindowEnvironment environment;
    environment.programFolder = (folder.path() + "/program/").toStdString();
    environment.documentsFolder = (folder.path() + "/documents").toStdString();
    const auto today = ParseShortDate(benchToday);
    environment.today = EncodeDate(today->year, today->month, today->day);
    environment.onlineOverride = 0;
    TForm1 form(environment, nullptr, [](TForm1& f) {
        f.messageSink = [](const QString&) {};
        f.questionSink = [](const QString&) { return true; };
    });
    LogPhase("bench-window-created", MillisecondsSinceProgramStart());
    form.show();
    LogPhase("bench-window-shown", MillisecondsSinceProgramStart());
    QElapsedTimer deadline;
    deadline.start();
    while (form.FirstPaintMilliseconds() < 0 && deadline.elapsed() < 60000) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    LogPhase("bench-first-paint-since-exec", MillisecondsSinceExec());
    ProcessEventsFor(300);  // the start's remaining work, before the commands
    if (!library.isEmpty()) return 0;

    // Viewpoint changes through every entry, three times over, each with its repaint: with 太陽,
    // then with 月 (which adds the viewpoint's next moon day to its text).
    auto* const list = form.findChild<QComboBox*>(QStringLiteral("ComboBox3"));
    const auto viewpointChanges = [&form, list] {
        double changeCpu = 0;
        int changes = 0;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < list->count(); ++i) {
                list->setCurrentText(list->itemText(i));
                const double start = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
                form.ComboBox3Change();
                QApplication::processEvents();
                changeCpu += CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - start;
                ++changes;
            }
        }
        return changeCpu / changes;
    };
    LogPhase("bench-viewpoint-change-main-thread-cpu", viewpointChanges());
    form.findChild<QRadioButton*>(QStringLiteral("BodyMoon"))->click();
    LogPhase("bench-viewpoint-change-moon-main-thread-cpu", viewpointChanges());
    form.findChild<QRadioButton*>(QStringLiteral("BodySun"))->click();

    // The alignment display of 田貫湖キャンプ場, then 200 mouse moves along its sun track.
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i).startsWith(QStringLiteral("田貫湖キャンプ場"))) {
            list->setCurrentText(list->itemText(i));
        }
    }
    form.ComboBox3Change();
    form.findChild<QPushButton*>(QStringLiteral("Button10"))->click();
    ProcessEventsFor(300);
    const Track& track = form.track();
    std::vector<QPoint> points;
    for (int k = 0; k < track.trackCount; ++k) {
        if (track.trackX[k] > 0 && track.trackX[k] < form.width() && track.trackY[k] > 20 &&
            track.trackY[k] < form.state().terrain.view.viewHeight - 20) {
            points.emplace_back(track.trackX[k], track.trackY[k]);
        }
    }
    if (points.size() < 2) {
        std::fprintf(stderr, "no sun track in view\n");
        return 1;
    }
    constexpr int moves = 200;
    const double cpuStart = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    for (int m = 0; m < moves; ++m) {
        const QPoint at = points[static_cast<std::size_t>(m) % points.size()];
        QMouseEvent move(QEvent::MouseMove, QPointF(at), form.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&form, &move);
        QApplication::processEvents();  // the repaint the move asks for
    }
    const double wallMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    ProcessEventsFor(200);  // whatever the repaints left running on other threads
    LogPhase("bench-mouse-move-process-cpu", (CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) / moves);
    LogPhase("bench-mouse-move-wall", wallMs / moves);
    return 0;
}

// Runs a program with the timing log on and returns its "phase=" lines as name -> milliseconds
// (the last of each name), or an empty map when it failed.
std::map<QString, double> RunLogged(const QString& program, const QStringList& arguments, double* wallMs = nullptr) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TOVENKA_TIMINGS"), QStringLiteral("1"));
    if (geteuid() == 0) environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer wall;
    wall.start();
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed:\n%s\n", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    if (wallMs) *wallMs = static_cast<double>(wall.nsecsElapsed()) / 1e6;
    std::map<QString, double> phases;
    static const QRegularExpression line(QStringLiteral("^phase=(\\S+) ms=([0-9.]+)$"));
    for (const QByteArray& text : process.readAllStandardError().split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(text));
        if (m.hasMatch()) phases[m.captured(1)] = m.captured(2).toDouble();
    }
    return phases;
}

QString WriteDueLibrary(const QTemporaryDir& folder, int entries) {
    ViewpointLibrary library = DueLibrary(entries);
    library.libraryPath = (folder.path() + QStringLiteral("/due%1.csv").arg(entries)).toStdString();
    const LibraryFileResult saved = SaveViewpointLibrary(library);
    if (!saved.ok) std::fprintf(stderr, "%s\n", saved.error.c_str());
    return QString::fromStdString(library.libraryPath);
}

double Phase(const std::map<QString, double>& phases, const char* name) {
    const auto it = phases.find(QString::fromLatin1(name));
    return it == phases.end() ? -1 : it->second;
}

int RunAll(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString cli = QStringLiteral(TOVENKA_CLI_PATH);
    QTemporaryDir folder;
    // The windows keep their settings (last viewpoint, model, body) in a folder of their own, not
    // in the user's.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path() + QStringLiteral("/config")));
    const QString due300 = WriteDueLibrary(folder, 300);
    const QString due30000 = WriteDueLibrary(folder, 30000);

    const auto builtIn = RunLogged(self, {QStringLiteral("--window")});
    const auto dueWindow = RunLogged(self, {QStringLiteral("--window"), due300});
    // The same refresh through the command-line tool, right after the window's.
    const QString copy = folder.path() + QStringLiteral("/cli300.csv");
    QFile::copy(due300, copy);
    const auto dueCli = RunLogged(cli, {QStringLiteral("library"), QStringLiteral("refresh"), copy,
                                        QStringLiteral("--today"), QString::fromLatin1(benchToday)});
    double largeWall = 0;
    const auto large = RunLogged(cli, {QStringLiteral("library"), QStringLiteral("refresh"), due30000,
                                       QStringLiteral("--today"), QString::fromLatin1(benchToday)},
                                 &largeWall);

    std::printf("first paint, six built-in rows: %.0f ms after main() began, %.0f ms after exec\n",
                Phase(builtIn, "first-paint"), Phase(builtIn, "bench-first-paint-since-exec"));
    std::printf("first paint, 300 due entries: %.0f ms after main() began, %.0f ms after exec\n",
                Phase(dueWindow, "first-paint"), Phase(dueWindow, "bench-first-paint-since-exec"));
    const double windowRefresh = Phase(dueWindow, "library-refresh"), cliRefresh = Phase(dueCli, "library-refresh");
    std::printf("start-up refresh of 300 due entries: window %.0f ms, tovenka-cli %.0f ms, ratio %.2f\n", windowRefresh,
                cliRefresh, cliRefresh > 0 ? windowRefresh / cliRefresh : 0.0);
    std::printf("first render %.1f ms, controls %.1f ms\n", Phase(builtIn, "first-render"), Phase(builtIn, "controls"));
    std::printf("CPU per mouse move over the sun track (whole process, 200 moves): %.2f ms (%.2f ms wall)\n",
                Phase(builtIn, "bench-mouse-move-process-cpu"), Phase(builtIn, "bench-mouse-move-wall"));
    std::printf("main thread CPU per viewpoint change: %.1f ms (with 月 chosen: %.1f ms)\n",
                Phase(builtIn, "bench-viewpoint-change-main-thread-cpu"),
                Phase(builtIn, "bench-viewpoint-change-moon-main-thread-cpu"));
    std::printf("refresh of 30,000 due entries through tovenka-cli: %.0f ms (the process: %.0f ms)\n",
                Phase(large, "library-refresh"), largeWall);
    return builtIn.empty() || dueWindow.empty() || dueCli.empty() || large.empty() ? 1 : 0;
}

}  // namespace
}  // namespace tovenka

int main(int argc, char** argv) {
    if (argc >= 2 && QByteArray(argv[1]) == "--window") {
        return tovenka::RunWindow(1, argv, argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString());
    }
    return tovenka::RunAll(argc, argv);
}
