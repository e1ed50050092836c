#pragma once
// The map face: the picker page (a map to click a new viewpoint on, with the guide line of a
// date), the clicked point's elevation from the elevation service, its alignment days, and
// confirming the point.
#include <QObject>
#include <QString>
#include <string>

#include "web/elevation_lookup.h"
#include "web/picked_point.h"

class QCalendarWidget;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWebEngineView;
class QWidget;

namespace tovenka {

class WindowServices;
class WindowState;
struct AlignmentResults;

class MapPanel : public QObject {
    Q_OBJECT
public:
    // The face covers `form`; its opening button sits on the band.
    MapPanel(QWidget* form, QWidget* band, WindowState& state, WindowServices& services);

    static constexpr int elevationTimeoutMs = 5000;  // the elevation service's answer, at most

    void SetOnline(bool online);  // the map can be opened only online
    // The arrangement made once at start-up in the normal-size window.
    void LayOutAtStart(int clientWidth);
    // The face's arrangement for a client area of `clientWidth` x `clientHeight` in a window
    // `outerWidth` wide.
    void LayOut(int clientWidth, int clientHeight, int outerWidth);
    // A picker page left over from an earlier run is removed; one that cannot be removed is shown.
    void ResetPickerPage();
    void Open();  // the face with a fresh page and nothing picked
    void Show();
    void Hide();
    bool IsShown() const;
    void ReadClickedPoint();  // after a click has written the page's inputs

Q_SIGNALS:
    void openClicked();
    // The point confirmed with its boxes' texts, after its checks; the state has its position.
    void confirmed(const QString& latitude, const QString& longitude, const QString& elevation);
    void cancelClicked();
    void helpClicked();

private:
    void EnsurePickerBrowser();  // the picker view's page with the click listener, set up once
    void SetUpPickerBrowser();
    void RefreshPickerPage();
    void ShowGuideLines(bool shown);  // 日付毎の参考図表示
    void GuideDateChosen();
    void PickerPageLoaded();
    QString ElevationService() const;
    void LookUpElevation(const PickDecision& pick);
    void AcceptPickedPoint(const PickDecision& pick, const ElevationReply& answer);
    void SearchPickedPoint();
    // The days' caption and lines for the model and body chosen: `standard` is the program's own.
    PickedPointLabels PickedPointLabelsOfTheModel(const AlignmentResults& standard);
    void RedrawAtElevation();  // 再描画 with the typed elevation
    void Confirm();

    WindowState& state_;
    WindowServices& services_;
    bool online_ = false;
    bool guideLinesShown_ = false;
    bool pickerBrowserReady_ = false;
    std::string lastPickedLatText_, lastPickedLonText_;  // the last accepted click's texts
    std::string elevationText_;                          // the last looked-up elevation, as shown
    QNetworkAccessManager* network_ = nullptr;
    QNetworkReply* elevationReply_ = nullptr;  // the lookup under way, if any

    QPushButton* openButton = nullptr;  // Button29, on the band
    QFrame* face = nullptr;             // Panel5
    QLabel* instruction = nullptr;      // Label17
    QWebEngineView* picker = nullptr;   // WebBrowser1
    QFrame* sidePanel = nullptr;        // Panel11
    QLabel *latitudeCaption = nullptr, *longitudeCaption = nullptr, *elevationCaption = nullptr;
    QLabel* latitudeText = nullptr;   // Label26
    QLabel* longitudeText = nullptr;  // Label27
    QLineEdit* elevationBox = nullptr;  // Edit23
    QPushButton* redrawButton = nullptr;
    QLabel* daysCaption = nullptr;  // Label31
    QLabel* firstDay = nullptr;     // Label30, or the lookup's state
    QLabel* secondDay = nullptr;    // Label32
    QPushButton* confirmButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;
    QCheckBox* guideLinesBox = nullptr;  // CheckBox1
    QFrame* guidePanel = nullptr;        // Panel12
    QRadioButton* sunsetButton = nullptr;
    QRadioButton* sunriseButton = nullptr;
    QLabel* guideDateText = nullptr;  // Label29
    QCalendarWidget* guideCalendar = nullptr;
    QPlainTextEdit* guideNote = nullptr;  // Memo1
    QLabel* guideBanner = nullptr;        // Panel13
};

}  // namespace tovenka
