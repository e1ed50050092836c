#pragma once
// TForm1: the window's shell. It composes the panels (each in its own folder) around the shared
// WindowState, connects their signals and arranges them for each other; it keeps what belongs to
// the window as a whole: start-up, the two faces' geometry, the band with its help and link, the
// offline notice, messages, the library's lock and connectivity.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/window/choices/choices_panel.h"
#include "app/window/days/days_panel.h"
#include "app/window/information/information_panel.h"
#include "app/window/library/library_panel.h"
#include "app/window/map/map_panel.h"
#include "app/window/register/register_panel.h"
#include "app/window/shared/window_services.h"
#include "app/window/shared/window_state.h"
#include "app/window/view/view_panel.h"
#include "app/window_mode.h"
#include "alignment/body_track.h"
#include "alignment/time_scrub.h"
#include "library/viewpoint_lookup.h"
#include "web/elevation_lookup.h"
#include "web/picked_point.h"

class QNetworkAccessManager;
class QNetworkReply;
class QWebEngineView;

namespace tovenka {

class PreciseAim;
struct Track;
class RingShape;
class StartupProgress;

// Where the window finds its folders, today's date and the network state; the program
// fills it from the system, tests from temporary folders and fixed values.
struct WindowEnvironment {
    std::string programFolder;    // the library, the export, the points map (see dataFolder)
    std::string documentsFolder;  // the working pages
    std::string resourceFolder;   // the help page and Leaflet; empty: the program folder
    // The user's data folder, for the library when the program folder cannot hold it; empty:
    // the library stays in the program folder whatever happens.
    std::string dataFolder;
    double today = 0.0;          // date value; 0 means "ask the system clock"
    int onlineOverride = -1;     // -1 ask the system, 0 offline, 1 online
};

class TForm1 : public QWidget, public WindowServices {
    Q_OBJECT
public:
    // `beforeStart` runs between building the controls and the start-up sequence (tests set
    // their message sinks there).
    explicit TForm1(const WindowEnvironment& environment, QWidget* parent = nullptr,
                    const std::function<void(TForm1&)>& beforeStart = {});
    ~TForm1() override;

    AppState& state() { return state_; }
    const QImage& viewPicture() const { return view_->picture(); }
    const QImage& sunOverlay() const { return window_.overlay; }
    double Today() const override;
    QString AskSaveName(const QString& fileName, const QString& title, const QString& filter) override;

    // Application shell.
    void FormCreate();
    void FormResize();
    void FormShow();
    void ApplyWindowMode();
    void CheckOnline();
    void ShowHelp();
    void OpenHomePage(bool withTrailingSlash);
    void Timer1Timer() { CheckOnline(); }
    void Panel4MouseMove();
    void Panel4Click();

    void PrepareFirstView();
    // The browser engine starts after the first paint, with the mini-map's view (its start takes
    // a good part of a second), or earlier when a map needs it first.
    void StartBrowsers();
    double FirstPaintMilliseconds() const { return firstPaintMs_; }  // since the program's start; -1: not yet

    // Messages to the user. Tests replace the two sinks to read the texts and give the answers.
    std::function<void(const QString&)> messageSink;
    std::function<bool(const QString&)> questionSink;
    // The file name for a save, given the suggested one; empty cancels. Unset: a file dialog.
    std::function<QString(const QString&)> saveNameSink;
    void ShowMessage(const QString& text) override;
    bool AskYesNo(const QString& text) override;  // true for Yes
    void ReportError(const std::string& message) override;  // during start-up: kept for one summary
    void ShowStartupReport();                                // that summary, once
    void ReportProblems(const std::vector<EntryProblem>& problems) override;  // one message naming the entries

    // The sun display.
    void Button39Click();
    void Button40Click();
    void Button11Click();
    void Button4Click();
    void EndAlignmentDisplay(); // back to the plain view of the current entry
    void Button10Click();
    void FormMouseMove(QPoint at);
    void FormMouseDown(Qt::MouseButton button);
    void HideScrubMarker();  // the ring and the time box go, with the sun they pointed at
    DaysPanel& daysPanel() { return *days_; }
    const Track& track() const { return days_->track(); }
    const ScrubPoint& scrub() const { return days_->scrub(); }

    // View canvas.
    void RenderCurrentView();
    void SetCommandStates();
    void CopyViewToWindow() { update(0, 0, state_.terrain.view.viewWidth, state_.terrain.view.viewHeight); }
    QImage PresentedPicture() const { return view_->PresentedPicture(); }  // with the day's overlay while shown

    // The viewpoint list and selection.
    void LookUpViewpoint(const std::string& name);
    // Every change of the library entry shown goes through here: the entry looked up once, the
    // view drawn from it, and each panel told.
    void SelectViewpoint(const std::string& name);
    void ShowViewpointAndMiniMap();
    void ComboBox3Change();
    void EntryEdited(const std::string& name);
    void RefreshLibraryWithProgress();
    // The folder of the library, the export and the points map: the program folder, or the
    // user's data folder when the program folder cannot hold the library (asked once).
    std::string ChooseLibraryFolder();
    // The library's lock for a read-modify-write of its file; while another Tovenka holds it,
    // a note says so and the window waits.
    std::unique_ptr<LibraryLock> WaitForLibraryLock(const std::string& libraryPath) override;

    // Maps.

    // The map face: picking a new viewpoint.
    MapPanel& mapPanel() { return *map_; }
    void Button29Click();
    void ConfirmPickedPoint(const QString& latitude, const QString& longitude, const QString& elevation);
    void Button7Click();
    void Button33Click();

    // The register panel.
    void Button31Click();
    void Button37Click();
    void Button41Click();
    void Button9Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void ConnectPickerHandlers();
    void ConnectAlignmentHandlers();
    void SearchShownDaysAgain();  // the days on show, searched again with the model and body chosen
    void DrawConfirmedPoint();  // the view from the point on the register panel, with its mini-map
    void RememberMapBounds();
    void NoteFrame();  // the window manager's frame around the client area, while it is known
    void FormClose();

    // The shell's own controls: the control band, help and the maker's link, the offline notice.
    QFrame* Panel4 = nullptr;
    QPushButton* Button32 = nullptr;
    QLabel* Label22 = nullptr;
    QFrame* Panel9 = nullptr;
    QLabel* Label9Notice = nullptr;
    QTimer* Timer1 = nullptr;

    WindowEnvironment environment_;
    WindowState window_;
    ChoicesPanel* choices_ = nullptr;
    InformationPanel* information_ = nullptr;
    ViewPanel* view_ = nullptr;
    RegisterPanel* register_ = nullptr;
    MapPanel* map_ = nullptr;
    LibraryPanel* library_ = nullptr;
    DaysPanel* days_ = nullptr;
    AppState& state_ = window_.app;
    bool online_ = false;
    WindowMode windowMode_ = WindowMode::startup;
    MapWindowBounds mapBounds_;
    QSize frame_{0, 0};  // outer size less client size, as the window manager last framed it
    bool shown_ = false;
    std::optional<std::vector<std::string>> startupReport_{std::in_place};  // problems met while starting
    bool libraryKeptReadOnly_ = false;  // the user chose to read a library that cannot be saved
    double firstPaintMs_ = -1;
    bool browsersStarted_ = false;
};

}  // namespace tovenka
