// The include rules between the folders of src/: the real tree obeys them, and each kind of
// breach in a small fixture tree is caught with its file and line.
#include <gtest/gtest.h>

#include <filesystem>

#include "include_rules.h"

namespace tovenka::layout {
namespace {

// Headers of Qt's widget and browser-engine modules, looked up in the installed Qt when the
// build has one.
bool IsInstalledWidgetHeader(const std::string& header) {
#ifdef TOVENKA_QT_HEADERS
    // Looks for a file named exactly as the header in each of three module folders under the
    // installed Qt headers, so one folder holding it is enough. Without TOVENKA_QT_HEADERS the
    // loop is not compiled and every header tests false.
    for (const char* module : {"QtWidgets", "QtWebEngineWidgets", "QtWebEngineCore"}) {
        if (std::filesystem::exists(std::filesystem::path(TOVENKA_QT_HEADERS) / module / header)) return true;
    }
#endif
    return false;
}

// A fixed pair of names for the fixture trees, so their results do not depend on the Qt installed:
// QImage, QObject and QDate in the fixtures test false here.
bool FixtureWidgetHeader(const std::string& header) { return header == "QWidget" || header == "QWebEngineView"; }

// Joins each violation's Describe text with a newline: an empty string means no violation, and a
// failing expectation prints all of them at once.
std::string Report(const std::vector<Violation>& violations) {
    std::string text;
    for (const Violation& v : violations) text += Describe(v) + "\n";
    return text;
}

TEST(IncludeRules, SourceTreeKeepsTheLayers) {
    const std::vector<SourceFile> files = ReadSourceTree(TOVENKA_SOURCE_ROOT);
    // Fewer than 51 files points to a wrong or empty source root, which would otherwise pass with
    // no violations at all.
    ASSERT_GT(files.size(), 50u);
    const std::vector<Violation> violations = CheckIncludes(files, IsInstalledWidgetHeader);
    EXPECT_TRUE(violations.empty()) << Report(violations);
#ifdef TOVENKA_QT_HEADERS
    // Checks the lookup against the real Qt, so an empty report above cannot come from a lookup
    // that matches nothing: QWidget is in one of the three folders, QImage in none.
    EXPECT_TRUE(IsInstalledWidgetHeader("QWidget"));  // the lookup itself works
    EXPECT_FALSE(IsInstalledWidgetHeader("QImage"));
#endif
}

TEST(IncludeRules, AllowedIncludesPass) {
    // One fixture file for each kind of include the rules allow: QImage in terrain/draw and cli,
    // QObject in app/window/shared, widget and browser headers in app/window and its panels, a
    // draw folder including another draw folder, a panel including app/window/shared and library,
    // and the shell tform1.h including a panel.
    const std::vector<SourceFile> files{
        {"base/angles.h", "#include <cmath>\n"},
        {"astro/sun.cpp", "#include \"astro/sun.h\"\n#include \"base/angles.h\"\n"},
        {"alignment/search.cpp", "#include \"astro/sun.h\"\n#include \"terrain/grid.h\"\n"},
        {"library/refresh.cpp", "#include \"alignment/search.h\"\n"},
        {"web/page.cpp", "#include \"terrain/grid.h\"\n"},
        {"terrain/draw/render.cpp", "#include <QImage>\n#include \"terrain/grid.h\"\n#include \"alignment/search.h\"\n"},
        {"alignment/draw/track.cpp", "#include \"terrain/draw/render.h\"\n"},
        {"app/window/days/days_panel.cpp", "#include <QWidget>\n#include \"app/window/shared/window_state.h\"\n"},
        {"app/window/days/days_panel.h", "#include \"app/window/shared/window_state.h\"\n#include \"library/refresh.h\"\n"},
        {"app/window/shared/window_state.h", "#include <QObject>\n#include \"app/paths.h\"\n"},
        {"app/window/tform1.h", "#include <QWebEngineView>\n#include \"app/window/days/days_panel.h\"\n"},
        {"app/window/main.cpp", "#include <QWidget>\n#include \"app/window/tform1.h\"\n"},
        {"cli/render.cpp", "#include <QImage>\n#include \"terrain/draw/render.h\"\n#include \"library/refresh.h\"\n"},
    };
    EXPECT_EQ(Report(CheckIncludes(files, FixtureWidgetHeader)), "");
}

TEST(IncludeRules, EachBreachNamesItsFileAndLine) {
    struct Case {
        const char* what;
        std::vector<SourceFile> files;
        const char* expected;  // the start of the report
    };
    const Case cases[] = {
        {"cycle between two computation folders' subfolders",
         {{"terrain/draw/a.cpp", "#include <QImage>\n#include \"alignment/draw/b.h\"\n"},
          {"alignment/draw/b.cpp", "#include \"terrain/draw/a.h\"\n"}},
         "terrain/draw/a.cpp:2: include cycle between folders terrain/draw and alignment/draw"},
        {"computation folder against the order",
         {{"terrain/grid.cpp", "// the grid\n#include \"alignment/search.h\"\n"}},
         "terrain/grid.cpp:2: terrain may not include alignment"},
        {"Qt in a computation folder", {{"astro/sun.cpp", "#include <cmath>\n#include <QDate>\n"}},
         "astro/sun.cpp:2: Qt header <QDate> in a computation folder"},
        {"widget header in a draw folder", {{"terrain/draw/render.cpp", "#include <QWidget>\n"}},
         "terrain/draw/render.cpp:1: widget or browser header <QWidget> outside window/"},
        {"browser header in the command-line tool", {{"cli/app.cpp", "\n\n#include <QWebEngineView>\n"}},
         "cli/app.cpp:3: widget or browser header <QWebEngineView> outside window/"},
        {"window class outside window/", {{"library/orders.cpp", "#include \"app/window/tform1.h\"\n"}},
         "library/orders.cpp:1: a computation folder includes the app/window layer"},
        {"draw folder reaching into the window", {{"alignment/draw/track.cpp", "#include \"app/window/ring.h\"\n"}},
         "alignment/draw/track.cpp:1: a draw folder includes app/window"},
        {"command-line tool reaching into the window", {{"cli/app.cpp", "#include \"app/window/map/picker.h\"\n"}},
         "cli/app.cpp:1: the command-line tool includes the window's app/window/map"},
        {"one panel reaching into another", {{"app/window/map/map_panel.cpp", "#include \"app/window/days/days_panel.h\"\n"}},
         "app/window/map/map_panel.cpp:1: the panel map includes the panel days"},
        {"the shared window parts reaching into a panel",
         {{"app/window/shared/window_state.cpp", "#include \"app/window/view/view_panel.h\"\n"}},
         "app/window/shared/window_state.cpp:1: app/window/shared includes the panel view"},
        {"a panel including the shell", {{"app/window/view/view_panel.cpp", "#include \"app/window/tform1.h\"\n"}},
         "app/window/view/view_panel.cpp:1: the window's shell is included only by itself"},
        {"window handlers outside app/window", {{"library/window/tform1_library.cpp", "#include \"library/orders.h\"\n"}},
         "library/window/tform1_library.cpp:1: window code lives in app/window/ and its panels' folders"},
        {"drawing from a computation folder", {{"library/list.cpp", "#include \"terrain/draw/render.h\"\n"}},
         "library/list.cpp:1: a computation folder includes the terrain/draw layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string report = Report(CheckIncludes(c.files, FixtureWidgetHeader));
        // rfind at position 0 matches only at the start, so the first reported violation must be
        // the expected one, while others may follow it.
        EXPECT_EQ(report.rfind(c.expected, 0), 0u) << report;
    }
}

// A subfolder is a node of its own: a program entry beside the paths that includes the window,
// whose shell includes the paths, closes a cycle between app/ and app/window/.
TEST(IncludeRules, AFolderAndItsSubfolderCloseACycle) {
    const std::vector<SourceFile> files{
        {"app/main.cpp", "#include \"app/window/tform1.h\"\n"},
        {"app/window/tform1.h", "#include \"app/modes.h\"\n"},
    };
    const std::string report = Report(CheckIncludes(files, FixtureWidgetHeader));
    // find instead of a start match, since the test does not fix which of the two violations comes
    // first.
    EXPECT_NE(report.find("app/main.cpp:1: include cycle between folders app and app/window"), std::string::npos) << report;
    EXPECT_NE(report.find("app/window/tform1.h:1: include cycle between folders app/window and app"), std::string::npos) << report;
}

}  // namespace
}  // namespace tovenka::layout
