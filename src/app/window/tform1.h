#pragma once
// TForm1: the program's one window. It owns AppState and every control; its handlers read the
// state, call the domain and drawing layers and write the results back. The handlers are split
// by subsystem over files in the subsystem folders (tform1_*.cpp).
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

#include "app/window/app_state.h"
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

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // `beforeStart` runs between building the controls and the start-up sequence (tests set
    // their message sinks there).
    explicit TForm1(const WindowEnvironment& environment, QWidget* parent = nullptr,
                    const std::function<void(TForm1&)>& beforeStart = {});
    ~TForm1() override;

    AppState& state() { return state_; }
    const QImage& viewPicture() const { return viewPicture_; }
    const QImage& sunOverlay() const { return sunOverlay_; }
    double Today() const;

    // Controls, named as the program names them. Normal face: the control band and its panels.
    QFrame* Panel4 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QRadioButton* RadioButton7 = nullptr;
    QPushButton* Button12 = nullptr;
    QPushButton* Button42 = nullptr;
    QPushButton* Button44 = nullptr;  // edit the chosen entry
    QPushButton* Button45 = nullptr;  // the coming days as an iCalendar file
    QLabel* Label12 = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button11 = nullptr;
    QPushButton* Button39 = nullptr;
    QPushButton* Button29 = nullptr;
    QPushButton* Button13 = nullptr;
    QPushButton* Button32 = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* Label21 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCalendarWidget* MonthCalendar1 = nullptr;
    QFrame* Panel6 = nullptr;
    QLabel* Label23 = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* Label25 = nullptr;
    QFrame* Panel9 = nullptr;
    QLabel* Label9Notice = nullptr;
    QFrame* Panel10 = nullptr;
    QWebEngineView* WebBrowser2 = nullptr;
    // 計算方式, above the mini-map: the program's own model (標準) or the precise one (精密).
    QFrame* ModelPanel = nullptr;
    QLabel* ModelCaption = nullptr;
    QRadioButton* ModelStandard = nullptr;
    QRadioButton* ModelPrecise = nullptr;
    // 天体, beside 計算方式: the sun (太陽) or the moon (月, always with the precise model).
    QFrame* BodyPanel = nullptr;
    QLabel* BodyCaption = nullptr;
    QRadioButton* BodySun = nullptr;
    QRadioButton* BodyMoon = nullptr;
    // The day information panel's moonrise and moonset, beside the sunrise and sunset, with 月.
    QLabel* MoonriseLabel = nullptr;
    QLabel* MoonsetLabel = nullptr;

    // Register panel.
    QFrame* Panel7 = nullptr;
    QLabel *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr;
    QLineEdit *Edit2 = nullptr, *Edit3 = nullptr, *Edit21 = nullptr;
    QPushButton* Button41 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Edit24 = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* Edit25 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Edit26 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button40 = nullptr;
    QPushButton* Button34 = nullptr;
    QPushButton* Button31 = nullptr;
    QPushButton* Button33 = nullptr;
    QPushButton* Button37 = nullptr;

    // Lens preview over the picture.
    QFrame* Panel8 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label14 = nullptr;
    QSpinBox* UpDown1 = nullptr;  // with its edit (Edit27)

    // Time scrubbing marker and label.
    RingShape* Shape1 = nullptr;
    QLineEdit* Memo2 = nullptr;

    // Map face.
    QFrame* Panel5 = nullptr;
    QLabel* Label17 = nullptr;
    QWebEngineView* WebBrowser1 = nullptr;
    QFrame* Panel11 = nullptr;
    QLabel *Label18 = nullptr, *Label19 = nullptr, *Label20 = nullptr;
    QLabel *Label26 = nullptr, *Label27 = nullptr;
    QLineEdit* Edit23 = nullptr;
    QPushButton* Button43 = nullptr;
    QLabel *Label30 = nullptr, *Label31 = nullptr, *Label32 = nullptr;
    QPushButton* Button35 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button38 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QFrame* Panel12 = nullptr;
    QRadioButton* RadioButton8 = nullptr;
    QRadioButton* RadioButton9 = nullptr;
    QCalendarWidget* MonthCalendar2 = nullptr;
    QLabel* Label29 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Panel13 = nullptr;

    QTimer* Timer1 = nullptr;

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
    void ResetPickerPage();
    // The browser engine starts after the first paint, with the mini-map's view (its start takes
    // a good part of a second), or earlier when a map needs it first.
    void StartBrowsers();
    void EnsurePickerBrowser();  // WebBrowser1's page with the click listener, set up once
    double FirstPaintMilliseconds() const { return firstPaintMs_; }  // since the program's start; -1: not yet

    // Messages to the user. Tests replace the two sinks to read the texts and give the answers.
    std::function<void(const QString&)> messageSink;
    std::function<bool(const QString&)> questionSink;
    // The file name for a save, given the suggested one; empty cancels. Unset: a file dialog.
    std::function<QString(const QString&)> saveNameSink;
    void ShowMessage(const QString& text);
    bool AskYesNo(const QString& text);  // true for Yes
    void ReportError(const std::string& message);  // during start-up: kept for one summary
    void ShowStartupReport();                       // that summary, once
    void ReportProblems(const std::vector<EntryProblem>& problems);  // one message naming the entries

    // The sun display.
    void ShowSunriseSunset();
    void Button39Click();
    void Button40Click();
    void MonthCalendar1Click();
    void Button11Click();
    void Button4Click();
    void DrawSunTrackOnView();  // the selected day's track over the picture, AND-combined
    void EndAlignmentDisplay(); // back to the plain view of the current entry
    void HideDayList();         // the list of alignment days and its caption
    void ShowSearchResults();   // the found days in the list and the first one's track
    void RunAlignmentSearch();  // the distance and direction checks, then the search
    void Button10Click();
    void ComboBox1Click();
    void FormMouseMove(QPoint at);
    void FormMouseDown(Qt::MouseButton button);
    void HideScrubMarker();  // the ring and the time box go, with the sun they pointed at
    // The model under 計算方式. With 精密 the day list, the track, its read-out and the picker's
    // days come from the precise model, aimed at the skyline; the library's dates do not.
    bool PreciseChosen() const { return ModelPrecise->isChecked(); }
    void ModelClick();  // remembers the choice; days on show are searched again with it
    // The body under 天体. With 月 the day list holds the moon days with their phase, the calendar
    // marks them, the track and its read-out are the moon's, the day information adds moonrise
    // and moonset, the picker lists the moon days and the viewpoint's text its next one; the
    // library's dates stay the sun's.
    bool MoonChosen() const { return BodyMoon->isChecked(); }
    void BodyClick();  // remembers the choice; days on show are searched again for it
    const Track& track() const { return track_; }
    const ScrubPoint& scrub() const { return scrub_; }

    // View canvas.
    void RenderCurrentView();
    void SetCommandStates();
    void PaintView(QPainter& painter);
    void CopyViewToWindow() { update(0, 0, state_.terrain.view.viewWidth, state_.terrain.view.viewHeight); }
    QImage PresentedPicture() const;  // the picture with the sun overlay AND-combined while shown
    void LayOutPreview();
    void FrameLensPreview();
    void Button13Click();

    // The viewpoint list and selection.
    void LookUpViewpoint(const std::string& name);
    void ShowSelectedViewpoint();
    void ShowViewpointAndMiniMap();
    void FillViewpointList();
    void RebuildLists();
    void RadioButton5Click();
    void RadioButton6Click() { SelectFirstOfDateList(ListMode::SunsetByDate); }
    void RadioButton7Click() { SelectFirstOfDateList(ListMode::SunriseByDate); }
    void ComboBox3Change();
    void Button12Click();
    void Button44Click();  // edits name, reading, description and position of the chosen entry
    void Button45Click();  // writes every entry's coming alignment days as an iCalendar file
    void RefreshLibraryWithProgress();
    // The folder of the library, the export and the points map: the program folder, or the
    // user's data folder when the program folder cannot hold the library (asked once).
    std::string ChooseLibraryFolder();
    // The library's lock for a read-modify-write of its file; while another Tovenka holds it,
    // a note says so and the window waits.
    std::unique_ptr<LibraryLock> WaitForLibraryLock(const std::string& libraryPath);

    // Maps.
    std::string LeafletBaseUrl() const;
    void ShowMiniMap(bool reloadFirst);
    void Button42Click();
    void WebBrowser2NavigateComplete2();

    // The map face: picking a new viewpoint.
    void Button29Click();
    void CheckBox1Click();
    void MonthCalendar2Click();
    void RefreshPickerPage();
    void WebBrowser1NavigateComplete2();
    void WebBrowser1CommandStateChange();  // after a click has written the page's inputs
    void Button43Click();
    void Button35Click();
    void Button7Click();
    void Button33Click();
    static constexpr int elevationTimeoutMs = 5000;  // the elevation service's answer, at most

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
    GeoPoint CurrentViewpoint() const;
    void ShowDayList(const QStringList& days, double firstDate);  // the days found, the first one's track
    // The list's caption, place and width; nullptr: 標準; `moon`: the moon days.
    void ShowDayListModel(const PreciseAim* aim, bool moon = false);
    const PreciseAim& PreciseAimHere();  // the precise target of the current viewpoint, kept while it stays
    void RunPreciseAlignmentSearch();
    void SearchShownDaysAgain();  // the days on show, searched again with the model and body chosen
    void RunMoonAlignmentSearch();
    // The moon's track of the selected day into the overlay and the track; the message when it
    // misses the view.
    std::optional<std::string> DrawMoonTrackOnView();
    QString MoonReadOut(std::int32_t seconds) const;  // the yellow box's text on the moon's track
    void ShowMoonriseMoonset();     // the info panel's moon column with 月, or none
    void PlaceDayInformation();     // the info panel's place and columns for the body chosen
    void ShowViewpointInfo();       // Label12: the entry's texts, and its next moon day with 月
    std::string NextMoonDayText();  // that line for the current entry; empty when none
    void MarkCalendarDays(const QList<QPair<QDate, QString>>& days);  // bold, with the day's text as hint
    void ClearCalendarMarks();
    const PreciseAim& PreciseAimFor(const GeoPoint& viewpoint);
    // The picker's labels and caption from the model chosen: `standard`, or the precise model's days.
    PickedPointLabels PickedPointLabelsOfTheModel(const AlignmentResults& standard);
    void SetUpPickerBrowser();
    QString ElevationService() const;
    void LookUpElevation(const PickDecision& pick);
    void AcceptPickedPoint(const PickDecision& pick, const ElevationReply& answer);
    void SearchPickedPoint();
    void ShowDistanceAndAzimuth();
    void DrawConfirmedPoint();  // the view from the point on the register panel, with its mini-map
    void RememberMapBounds();
    void NoteFrame();  // the window manager's frame around the client area, while it is known
    void FormClose();
    void SelectFirstOfDateList(ListMode mode);
    bool PreviewMouseEvent(QEvent* event);

    WindowEnvironment environment_;
    AppState state_;
    QImage viewPicture_;
    QImage sunOverlay_;
    QImage cloudPicture_;
    FoundViewpoint lastFound_;       // the entry the last lookup found
    QPoint previewPress_;            // window position of a press on the preview; x 0: no drag
    QPoint previewPanelStart_;       // the preview panel's position at that press
    bool online_ = false;
    WindowMode windowMode_ = WindowMode::startup;
    MapWindowBounds mapBounds_;
    QSize frame_{0, 0};  // outer size less client size, as the window manager last framed it
    bool shown_ = false;
    bool guideLinesShown_ = false;
    std::string lastPickedLatText_, lastPickedLonText_;  // the last accepted click's texts
    std::string elevationText_;                          // the last looked-up elevation, as shown
    ConfirmedPoint confirmed_;                           // the point the map face confirmed
    QNetworkAccessManager* network_ = nullptr;
    QNetworkReply* elevationReply_ = nullptr;            // the lookup under way, if any
    std::optional<std::vector<std::string>> startupReport_{std::in_place};  // problems met while starting
    bool libraryKeptReadOnly_ = false;  // the user chose to read a library that cannot be saved
    double firstPaintMs_ = -1;
    bool browsersStarted_ = false;
    bool pickerBrowserReady_ = false;
    Track track_;                                     // the last track drawn
    ScrubPoint scrub_;                                   // the sun under the mouse; x 0: none
    std::shared_ptr<const PreciseAim> preciseAim_;       // the last viewpoint's precise target
    int standardDayListWidth_ = 0;                       // ComboBox1's width for dates alone
    int standardDayListLeft_ = 0;                        // and its left edge
    int standardReadOutWidth_ = 0;                       // Memo2's width for the sun's read-out
    std::shared_ptr<const Track> moonTrack_;  // the last moon track drawn, while it is shown
    QList<QPair<QDate, QTextCharFormat>> calendarMarks_; // days marked on MonthCalendar1, with their own formats
    QString standardDayListCaption_;                     // Label21's caption for the program's own days
};

}  // namespace tovenka
