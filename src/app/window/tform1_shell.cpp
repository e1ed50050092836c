// TForm1: start-up, closing, the two faces' geometry, connectivity, help and links.
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QSignalBlocker>
#include <cmath>
#include <memory>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QUrl>
#include <QThread>
#include <QWebEngineView>

#include "app/window/connectivity.h"
#include "app/links.h"
#include "app/window/shared/settings.h"
#include "app/window/tform1.h"
#include "base/phase_timing.h"
#include "library/library_refresh.h"
#include "library/entry_fields.h"
#include "library/split_fields.h"
#include "library/viewpoint_lookup.h"
#include "web/page_file.h"

namespace tovenka {
namespace {

QSize ScreenSize(const QWidget* w) {
    const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(normalWindowWidth, normalWindowHeight);
}

void RemoveIfExists(const std::string& path) {
    if (!path.empty() && QFile::exists(QString::fromStdString(path))) QFile::remove(QString::fromStdString(path));
}

}  // namespace

void TForm1::FormCreate() {
    windowMode_ = WindowMode::startup;
    CheckOnline();
    QDir().mkpath(QString::fromStdString(environment_.documentsFolder));
    state_.paths = MakeAppPaths(ChooseLibraryFolder(), environment_.documentsFolder,
                                environment_.resourceFolder.empty() ? environment_.programFolder : environment_.resourceFolder);
    state_.terrain.grid = LoadEmbeddedHeightGrid();
    view_->LoadCloudPicture();
    state_.viewpoint.lastName = ReadLastViewpoint();

    // The library, its remembered entry (or the first complete one), and its dates brought up
    // to date before anything is listed: read, refreshed and written under the library's lock.
    auto libraryLock = WaitForLibraryLock(LibraryPathIn(state_.paths.programFolder));
    LibraryLoad load = LoadViewpointLibrary(LibraryPathIn(state_.paths.programFolder));
    state_.library.entries = std::move(load.library);
    if (!load.status.ok) ReportError(load.status.error);
    LookUpViewpoint(state_.viewpoint.lastName);
    if (!state_.viewpoint.complete) {
        const FirstComplete first = FindFirstCompleteEntry(state_.library.entries);
        ReportProblems(first.problems);
        if (first.name) {
            LookUpViewpoint(*first.name);
            state_.viewpoint.lastName = state_.viewpoint.name = *first.name;
        }
    }
    {
        const PhaseTimer timer("library-refresh");
        RefreshLibraryWithProgress();
    }
    libraryLock.reset();
    state_.library.readingOrder = BuildReadingOrder(state_.library.entries);
    state_.library.dateOrders = BuildDateOrders(state_.library.entries);
    library_->CheckByReading();
    library_->ShowByReading();

    // The mini-map's browser view starts the browser engine when it is first shown: it waits for
    // StartBrowsers, after the first paint.
    library_->HoldMiniMap();
    // The normal face, centred, and the map panel laid out for it.
    ApplyWindowMode();
    const QSize screen = ScreenSize(this);
    mapBounds_ = InitialMapWindowBounds(screen.width(), screen.height());
    map_->LayOutAtStart(normalClientWidth);
    ConnectHandlers();
    PrepareFirstView();

    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    ShowStartupReport();
}

void TForm1::PrepareFirstView() {
    state_.sun.alignmentViewActive = false;
    state_.terrain.view.viewWidth = width();
    state_.terrain.view.viewHeight = height();
    view_->LayOutPreview();
    {
        const PhaseTimer timer("first-render");
        // The remembered entry, with its dates as the refresh left them.
        SelectViewpoint(state_.viewpoint.lastName);
        library_->ShowEntryInList(SelectionForm::AtStartUp);
    }
    // The mini-map follows once the window has been painted (StartBrowsers).
    map_->ResetPickerPage();
}

void TForm1::StartBrowsers() {
    if (browsersStarted_) return;
    browsersStarted_ = true;
    const PhaseTimer timer("browser-start");
    library_->StartMiniMap();
}

void TForm1::RefreshLibraryWithProgress() {
    // Every due entry costs a full search; a large library, whose refresh takes longer than
    // 300 ms, shows how far it has got. The dialog is made only then (most refreshes end long before), and brought up
    // to date at most every 50 ms: each update runs the event loop, which would otherwise cost
    // more than the searches of a few hundred entries.
    std::unique_ptr<QProgressDialog> progress;
    QElapsedTimer elapsed, sinceUpdate;
    elapsed.start();
    const RefreshAndSave refreshed = RefreshAndSaveLibrary(
        state_.library.entries, std::floor(Today()), LibraryAlignmentSearch(), [&](int done, int total) {
            if (!progress) {
                if (elapsed.elapsed() < 300 || done >= total) return;
                progress = std::make_unique<QProgressDialog>(QStringLiteral("ダイヤモンド富士の日付を更新しています…"),
                                                             QString(), 0, 1, nullptr);
                progress->setWindowTitle(QStringLiteral("Tovenka"));
                progress->setWindowModality(Qt::ApplicationModal);
                progress->setMinimumDuration(0);
            } else if (sinceUpdate.elapsed() < 50 && done < total) {
                return;
            }
            sinceUpdate.start();
            progress->setMaximum(std::max(total, 1));
            progress->setValue(done);
            QCoreApplication::processEvents();
        });
    if (progress) progress->reset();
    ReportProblems(refreshed.report.problems);
    if (!refreshed.saved.ok && !libraryKeptReadOnly_) ReportError(refreshed.saved.error);
    QApplication::beep();
}

std::unique_ptr<LibraryLock> TForm1::WaitForLibraryLock(const std::string& libraryPath) {
    auto lock = std::make_unique<LibraryLock>(libraryPath, false);
    if (!lock->busy()) return lock;
    // Another Tovenka (the window or tovenka-cli) is writing the library: wait, and say so.
    QProgressDialog waiting(QStringLiteral("別の Tovenka が location.csv を更新しています。終わるまで待っています…"),
                            QString(), 0, 0, nullptr);
    waiting.setWindowTitle(QStringLiteral("Tovenka"));
    waiting.setWindowModality(Qt::ApplicationModal);
    waiting.setMinimumDuration(0);
    do {
        waiting.setValue(0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(100);
        lock = std::make_unique<LibraryLock>(libraryPath, false);
    } while (lock->busy());
    return lock;
}

void TForm1::FormClose() {
    SaveLastViewpoint(library_->ListText().toStdString());
    view_->Forget();
    window_.overlay = QImage();
    RemoveIfExists(state_.paths.miniMapPagePath);
    RemoveIfExists(state_.paths.pickerPagePath);
    RemoveIfExists(state_.paths.elevationReplyPath);
}

void TForm1::NoteFrame() {
    // Known only while a window manager's frame is around the shown window.
    const QSize frame = frameGeometry().size() - size();
    if (isVisible() && frame.isValid() && !frame.isNull()) frame_ = frame;
}

void TForm1::ApplyWindowMode() {
    NoteFrame();
    const QSize screen = ScreenSize(this);
    const Rect r = WindowBoundsForMode(windowMode_, mapBounds_, screen.width(), screen.height());
    if (windowMode_ == WindowMode::map) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // The bounds are the outer window's (as remembered from the frame); the size set is the
        // client area's, so the frame comes off first, or every opening would grow by it.
        move(r.left, r.top);
        resize(r.width - frame_.width(), r.height - frame_.height());
    } else {
        setFixedSize(normalClientWidth, normalClientHeight);
        move(r.left, r.top);
    }
}

void TForm1::FormResize() {
    if (windowMode_ != WindowMode::map) {
        // The normal face keeps its size whatever the user drags.
        if (width() != normalClientWidth || height() != normalClientHeight) resize(normalClientWidth, normalClientHeight);
        return;
    }
    if (map_) map_->LayOut(width(), height(), frameGeometry().width());
}

void TForm1::FormShow() {
    library_->FitMiniMap();
}

void TForm1::CheckOnline() {
    online_ = environment_.onlineOverride >= 0 ? environment_.onlineOverride == 1 : ProbeOnline();
    map_->SetOnline(online_);
    library_->SetOnline(online_);
    Panel9->setVisible(!online_);
}

void TForm1::ShowHelp() {
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QString::fromStdString(state_.paths.resourceFolder) + QLatin1String(helpPagePath)));
}

void TForm1::OpenHomePage(bool withTrailingSlash) {
    QDesktopServices::openUrl(QUrl(QLatin1String(homePageAddress) + (withTrailingSlash ? "/" : "")));
}

void TForm1::Panel4MouseMove() {
    view_->HideReadOut();
}

void TForm1::Panel4Click() { QApplication::beep(); }

}  // namespace tovenka
