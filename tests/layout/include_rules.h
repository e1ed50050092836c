#pragma once
// The rules for which folder of src/ may include which: the computation folders in one
// direction, no Qt in them, widgets and the browser engine only in app/window/ and its folders;
// no cycle between folders (each subfolder a node of its own), no panel reaching into another
// panel's folder, and the window's shell included only by itself.
#include <functional>
#include <string>
#include <vector>

namespace tovenka::layout {

struct SourceFile {
    std::string path;  // relative to src/, with '/': "terrain/draw/render_view.cpp"
    std::string text;
};

struct Violation {
    std::string file;
    int line = 0;
    std::string message;
};

// True for a header of Qt's widgets or browser-engine modules (<QWidget>, <QWebEngineView>).
using WidgetHeaderTest = std::function<bool(const std::string& header)>;

std::vector<Violation> CheckIncludes(const std::vector<SourceFile>& files, const WidgetHeaderTest& isWidgetHeader);

// Every .h and .cpp below `sourceRoot`.
std::vector<SourceFile> ReadSourceTree(const std::string& sourceRoot);

// "terrain/draw/render_view.cpp:12: message"
std::string Describe(const Violation& violation);

}  // namespace tovenka::layout
