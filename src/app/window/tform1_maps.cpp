// TForm1: the mini-map of the current viewpoint and the map of all registered viewpoints.
#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <QWebEngineView>

#include "app/window/tform1.h"
#include "library/entry_fields.h"
#include "library/split_fields.h"
#include "web/leaflet_files.h"
#include "web/mini_map_page.h"
#include "web/page_file.h"
#include "web/registered_points_page.h"

namespace tovenka {

void TForm1::ShowMiniMap(bool reloadFirst) {
    const std::string& path = state_.paths.miniMapPagePath;
    const PageWriteResult written =
        WritePage(path, WriteMiniMapPage(state_.viewpoint.latitude, state_.viewpoint.longitude, window_.LeafletBaseUrl()));
    if (!written.ok()) return;  // the mini-map is a convenience: the view stands without it
    if (QFile::exists(QString::fromStdString(path)) && online_) {
        if (reloadFirst) WebBrowser2->triggerPageAction(QWebEnginePage::Reload);
        WebBrowser2->load(QUrl::fromLocalFile(QString::fromStdString(path)));
    }
}

void TForm1::WebBrowser2NavigateComplete2() {
    // The page has been read into the browser: its file is no longer needed.
    DeletePageIfExists(state_.paths.miniMapPagePath);
}

void TForm1::Button42Click() {
    std::vector<RegisteredPoint> points;
    for (int entry = 1; entry <= state_.library.entries.libraryCount(); ++entry) {
        const FieldSlots f = SplitFields(state_.library.entries.Line(entry));
        points.push_back({f[entry_field::name], f[entry_field::latitude], f[entry_field::longitude], f[entry_field::firstDate], f[entry_field::secondDate]});
    }
    const std::string& path = state_.paths.listMapPagePath;
    const PageWriteResult written = WritePage(path, ShowRegisteredPointsMap(points, window_.LeafletBaseUrl()));
    if (!written.ok()) {
        ReportError("登録一覧図を書き込めませんでした: " + path + " " + written.detail);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace tovenka
