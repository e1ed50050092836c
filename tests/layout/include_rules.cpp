/*
 * Checks a source tree's include lines against folder layering rules and reports each breach as a
 * Violation with its file, line and message. Each folder maps to a Node holding its subsystem,
 * layer and window panel. Each quoted include's header folder maps the same way, and LayerRule
 * decides whether that pair is allowed; angled includes are checked only for Qt and widget
 * headers. Quoted includes that cross folders are then collected into a folder graph, and every
 * edge that lies on a cycle is reported as well. ReadSourceTree supplies root-relative,
 * slash-separated paths sorted by path, the form NodeOfFile splits on.
 */
#include "include_rules.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace tovenka::layout {
namespace {

// The computation folders and the computation folders each may include.
const std::map<std::string, std::set<std::string>>& ComputationOrder() {
    // Built once on first call. A subsystem's own folder is not listed because LayerOrderRule
    // allows it separately; web, for example, may not include alignment.
    static const std::map<std::string, std::set<std::string>> order{
        {"base", {}},
        {"astro", {"base"}},
        {"terrain", {"base"}},
        {"alignment", {"base", "astro", "terrain"}},
        {"library", {"base", "astro", "terrain", "alignment"}},
        {"web", {"base", "astro", "terrain"}},
        {"app", {"base"}},
    };
    return order;
}

enum class Layer { computation, draw, window, cli, unknown };

// The window's shell, which composes the panels: the only folder that includes its headers.
const std::string shellFolder = "app/window";
// The parts every panel and the shell share (the window's state, settings, the look).
const std::string sharedWindowFolder = "app/window/shared";

// A folder node: "terrain", "terrain/draw", "app/window", "app/window/days", "cli". Every
// subfolder is a node of its own.
struct Node {
    std::string folder;
    std::string subsystem;
    Layer layer = Layer::unknown;
    std::string panel;  // "days" for app/window/days and its subfolders; empty elsewhere
};

Node NodeOfFolder(const std::string& folder) {
    // The subsystem is the text before the first slash, or the whole folder when there is no
    // slash, since find returns npos.
    Node node{folder, folder.substr(0, folder.find('/')), Layer::unknown, {}};
    // rest is the path after "subsystem/": "app/window/days" gives subsystem "app" and rest
    // "window/days".
    const std::string rest = folder.size() > node.subsystem.size() ? folder.substr(node.subsystem.size() + 1) : "";
    // The order decides ties: "terrain/draw" is draw, "astro" is computation, "cli/x" and
    // "astro/util" stay unknown, and a bare "app" counts as computation because it is a key of
    // ComputationOrder.
    if (node.subsystem == "cli" && rest.empty()) node.layer = Layer::cli;
    else if (rest == "draw") node.layer = Layer::draw;
    else if (node.subsystem == "app" && (rest == "window" || rest.rfind("window/", 0) == 0)) node.layer = Layer::window;
    else if (rest.empty() && ComputationOrder().count(node.subsystem)) node.layer = Layer::computation;
    // "app/window/days/list" gives below "days/list" and panel "days"; the shell itself and
    // folders under the shared folder keep an empty panel.
    if (node.layer == Layer::window && folder != shellFolder && folder.rfind(sharedWindowFolder, 0) != 0) {
        const std::string below = folder.substr(shellFolder.size() + 1);
        node.panel = below.substr(0, below.find('/'));
    }
    return node;
}

Node NodeOfFile(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // A file at the root has an empty folder, hence an empty subsystem and the unknown layer.
    return NodeOfFolder(slash == std::string::npos ? std::string() : path.substr(0, slash));
}

struct Include {
    std::string file;
    int line = 0;
    std::string header;
    bool angled = false;
};

std::vector<Include> IncludesOf(const SourceFile& file) {
    // Group 1 is the opening delimiter and group 2 the header text; only a directive at the start
    // of a line, after optional whitespace, matches.
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> includes;
    std::istringstream in(file.text);
    std::string text;
    // Lines count from 1 so that reported positions match an editor's numbering.
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch m;
        if (std::regex_search(text, m, includeLine)) includes.push_back({file.path, line, m[2], m[1] == "<"});
    }
    return includes;
}

bool IsQtHeader(const std::string& header) {
    // Treats "Q" followed by an uppercase letter or 't' as Qt, e.g. "QWidget" or "QtCore/QString";
    // a lone "Q" is too short to match.
    return header.size() > 1 && header[0] == 'Q' && (std::isupper(static_cast<unsigned char>(header[1])) || header[1] == 't');
}

// What a layer may include of another layer.
std::string LayerOrderRule(const Node& from, const Node& to) {
    switch (from.layer) {
    case Layer::computation: {
        // A computation folder may include only other computation folders, so "terrain" including
        // "terrain/draw" is refused.
        if (to.layer != Layer::computation) return "a computation folder includes the " + to.folder + " layer";
        if (to.subsystem == from.subsystem) return "";
        // at() cannot throw here: a computation node's subsystem is always a key of
        // ComputationOrder.
        const auto& allowed = ComputationOrder().at(from.subsystem);
        if (!allowed.count(to.subsystem)) return from.subsystem + " may not include " + to.subsystem;
        return "";
    }
    case Layer::draw:
        // A draw folder may include computation folders, other draw folders and unknown folders.
        if (to.layer == Layer::window || to.layer == Layer::cli) return "a draw folder includes " + to.folder;
        return "";
    case Layer::cli:
        if (to.layer == Layer::window) return "the command-line tool includes the window's " + to.folder;
        return "";
    case Layer::window:
    case Layer::unknown:
        return "";
    }
    return "";
}

// What a folder's layer may include of another folder's, or the reason it may not.
std::string LayerRule(const Node& from, const Node& to) {
    // Targets in the unknown layer, such as "cli/sub" or a folder outside every subsystem, are
    // never restricted.
    if (to.layer == Layer::unknown) return "";
    if (std::string why = LayerOrderRule(from, to); !why.empty()) return why;
    // This runs after the layer order, so when both rules apply the layer message is the one
    // reported.
    if (to.folder == shellFolder && from.folder != shellFolder) return "the window's shell is included only by itself";
    // A window folder other than the shell may include its own panel only; a shared folder, whose
    // panel is empty, may include none, and its message names the folder.
    if (!to.panel.empty() && from.layer == Layer::window && from.folder != shellFolder && from.panel != to.panel) {
        return (from.panel.empty() ? from.folder : "the panel " + from.panel) + " includes the panel " + to.panel;
    }
    return "";
}

// Folders that reach each other through includes: every edge inside such a group is reported.
std::vector<Violation> Cycles(const std::vector<Include>& edges, const std::function<std::string(const Include&)>& targetOf) {
    std::map<std::string, std::set<std::string>> graph;
    // Edges run from the including file's folder to the folder written in the header path.
    for (const Include& e : edges) graph[NodeOfFile(e.file).folder].insert(targetOf(e));
    // Depth-first search that answers whether any path of edges leads from `from` to `to`.
    const auto reaches = [&](const std::string& from, const std::string& to) {
        std::set<std::string> seen{from};
        std::vector<std::string> stack{from};
        while (!stack.empty()) {
            const std::string n = stack.back();
            stack.pop_back();
            for (const std::string& next : graph[n]) {
                if (next == to) return true;
                if (seen.insert(next).second) stack.push_back(next);
            }
        }
        return false;
    };
    std::vector<Violation> found;
    for (const Include& e : edges) {
        const std::string from = NodeOfFile(e.file).folder, to = targetOf(e);
        // The edge A→B lies on a cycle when B reaches A, so with A→B and B→A both edges are
        // reported.
        if (reaches(to, from)) found.push_back({e.file, e.line, "include cycle between folders " + from + " and " + to + " (\"" + e.header + "\")"});
    }
    return found;
}

}  // namespace

std::vector<Violation> CheckIncludes(const std::vector<SourceFile>& files, const WidgetHeaderTest& isWidgetHeader) {
    std::vector<Violation> found;
    std::vector<Include> crossFolder;
    // The folder is the header text up to its last slash, as written in the include; "x.h" gives
    // an empty folder.
    const auto targetFolder = [](const Include& i) {
        const std::size_t slash = i.header.rfind('/');
        return slash == std::string::npos ? std::string() : i.header.substr(0, slash);
    };
    for (const SourceFile& file : files) {
        const Node from = NodeOfFile(file.path);
        if (from.layer == Layer::unknown && from.folder.size() > 7 &&
            from.folder.compare(from.folder.size() - 7, 7, "/window") == 0) {
            found.push_back({file.path, 1, "window code lives in " + shellFolder + "/ and its panels' folders"});
        }
        for (const Include& inc : IncludesOf(file)) {
            // Angled includes skip the layer rules and the cycle graph.
            if (inc.angled) {
                if (from.layer == Layer::computation && IsQtHeader(inc.header)) {
                    found.push_back({inc.file, inc.line, "Qt header <" + inc.header + "> in a computation folder"});
                } else if (from.layer != Layer::window && isWidgetHeader(inc.header)) {
                    found.push_back({inc.file, inc.line, "widget or browser header <" + inc.header + "> outside window/"});
                }
                continue;
            }
            const std::string folder = targetFolder(inc);
            if (folder.empty()) continue;  // a header beside the file
            const Node to = NodeOfFolder(folder);
            if (const std::string why = LayerRule(from, to); !why.empty()) {
                found.push_back({inc.file, inc.line, why + " (\"" + inc.header + "\")"});
            }
            // Includes within one folder stay out of the graph so that a folder never forms a
            // cycle with itself.
            if (folder != from.folder) crossFolder.push_back(inc);
        }
    }
    // Cycles are searched only after every file has been read, because a cycle needs the whole
    // graph.
    for (Violation& v : Cycles(crossFolder, targetFolder)) found.push_back(std::move(v));
    return found;
}

std::vector<SourceFile> ReadSourceTree(const std::string& sourceRoot) {
    namespace fs = std::filesystem;
    std::vector<SourceFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        // Binary mode keeps the text byte for byte, so line counts are not changed by any newline
        // translation.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // generic_string uses '/' separators on every platform, which NodeOfFile and NodeOfFolder
        // split on.
        files.push_back({fs::relative(entry.path(), sourceRoot).generic_string(), text.str()});
    }
    // Sorting by path makes the order of violations independent of the directory iteration order.
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

std::string Describe(const Violation& violation) {
    return violation.file + ":" + std::to_string(violation.line) + ": " + violation.message;
}

}  // namespace tovenka::layout
