/*
 * Runs the map face where a new viewpoint is picked. It shows a map page, written to a file and
 * loaded into the picker browser, beside a side panel holding the clicked position, its elevation
 * and its alignment days. A click on the page makes an injected listener log a marker line, and
 * the page's console hook then reads the page's lat and lng inputs. DecidePick judges them, and an
 * HTTP request fetches the elevation; once it arrives the days are searched and shown and
 * confirming is enabled. The browser's page, script and network manager are set up lazily, at most
 * once. Confirm checks the texts and the distance before emitting confirmed.
 */
#include "app/window/map/map_panel.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <cmath>
#include <memory>

#include "alignment/track_display.h"
#include "alignment/viewpoint_alignment.h"
#include "app/window/shared/control_rows.h"
#include "app/window/shared/qt_dates.h"
#include "app/window/shared/summit_point_note.h"
#include "app/window/shared/window_services.h"
#include "app/window/shared/window_state.h"
#include "app/window_mode.h"
#include "base/date_value.h"
#include "base/number_text.h"
#include "web/leaflet_files.h"
#include "web/page_file.h"
#include "web/picked_point.h"
#include "web/picker_page.h"

namespace tovenka {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The console line the page's click listener writes once the page's own click handler has put
// the clicked position into the hidden inputs.
const QString inputsWritten = QStringLiteral("tovenka:inputs-written");

// Runs in every page of WebBrowser1: after each click has run the page's handlers, it tells the
// window that the inputs may have changed.
const char* const clickListener = R"(
document.addEventListener('click', function () {
    setTimeout(function () { console.log('tovenka:inputs-written'); }, 0);
}, true);
)";

// The value of the last input element whose id equals the given one without regard to ASCII case.
const char* const readInputs = R"(
(function () {
    function read(id) {
        var result = '';
        var inputs = document.body ? document.body.getElementsByTagName('input') : [];
        for (var i = 0; i < inputs.length; ++i) {
            if ((inputs[i].id || '').toLowerCase() === id) result = String(inputs[i].value);
        }
        return result;
    }
    return [read('lat'), read('lng')];
})()
)";

// The page that carries the picker: console messages from the page reach the window.
class PickerPage : public QWebEnginePage {
public:
    // The callback receives every console message the page writes.
    PickerPage(QWebEngineProfile* profile, std::function<void(const QString&)> onConsole, QObject* parent)
        : QWebEnginePage(profile, parent), onConsole_(std::move(onConsole)) {}

protected:
    // The level, line number and source are ignored; only the message text is passed on.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override {
        onConsole_(message);
    }

private:
    std::function<void(const QString&)> onConsole_;
};


}  // namespace

// The face panel is created hidden, covering the whole client area, and is brought up by Show or
// Open.
MapPanel::MapPanel(QWidget* form, QWidget* band, WindowState& state, WindowServices& services)
    : QObject(form), state_(state), services_(services) {
    using P = MapPanel;
    MakeControls(this, band, {{&P::openButton, "Button29", {22, 193, 130, 20}, "新しいビューポイント",
                               "クリックすると地図を表示。　見たい場所をクリック"}});
    MakeControls(this, form, {{&P::face, "Panel5", {0, 0, normalClientWidth, normalClientHeight}, "",
                               "地図をクリックして撮影地点を決定します", hidden, panelGrey}});
    MakeControls(this, face, {
        {&P::instruction, "Label17", {10, 12, 0, 0}, "富士山の見えるビューポイントをクリックして緯度、経度、標高を取得します"},
        {&P::picker, "WebBrowser1", {}},
        {&P::sidePanel, "Panel11", {0, 40, 241, 533}, "", "", 0, light3D},
    });
    MakeControls(this, sidePanel, {
        {&P::latitudeCaption, "Label18", {14, 25, 0, 0}, "緯度"},
        {&P::longitudeCaption, "Label19", {14, 44, 0, 0}, "経度"},
        {&P::elevationCaption, "Label20", {14, 63, 0, 0}, "標高"},
        {&P::latitudeText, "Label26", {43, 25, 120, 0}},
        {&P::longitudeText, "Label27", {43, 43, 120, 0}},
        {&P::elevationBox, "Edit23", {43, 61, 70, 20}},
        {&P::redrawButton, "Button43", {120, 61, 60, 20}, "再描画"},
        {&P::daysCaption, "Label31", {14, 88, 0, 0}, " ﾀﾞｲﾔﾓﾝﾄﾞ富士の見える日　", "", hidden},
        {&P::firstDay, "Label30", {14, 108, 220, 0}, "", "", hidden},
        {&P::secondDay, "Label32", {14, 126, 220, 0}, "", "", hidden},
        {&P::confirmButton, "Button35", {14, 147, 210, 24}, "この地点から富士山表示", "タワー等の高い場所では標高を修正してから押してください", disabled},
        {&P::cancelButton, "Button7", {14, 176, 170, 24}, "キャンセル"},
        {&P::helpButton, "Button38", {194, 176, 30, 24}, "?", "", bold},
        {&P::guideLinesBox, "CheckBox1", {14, 214, 210, 20}, "日付毎の参考図表示"},
        {&P::guidePanel, "Panel12", {5, 238, 231, 290}, "", "", hidden, light3D},
    });
    MakeControls(this, guidePanel, {
        {&P::sunsetButton, "RadioButton8", {10, 4, 80, 18}, "夕日"},
        {&P::sunriseButton, "RadioButton9", {100, 4, 80, 18}, "朝日"},
        {&P::guideDateText, "Label29", {10, 26, 210, 0}},
        {&P::guideCalendar, "MonthCalendar2", {5, 44, 221, 167}},
        {&P::guideNote, "Memo1", {5, 214, 221, 72}},
    });
    // The banner is a hidden child of the face, shown only while guide lines are on.
    MakeControls(this, face, {{&P::guideBanner, "Panel13", {0, 43, 255, 30}, "", "", hidden | exactBox}});
    SetTextColour(instruction, Qt::white);
    {
        QFont f = instruction->font();
        f.setPixelSize(13);
        instruction->setFont(f);
        instruction->adjustSize();
    }
    picker->setToolTip(instruction->text());
    sunsetButton->setChecked(true);
    firstDay->setWordWrap(true);  // the lookup's failure message takes two lines
    firstDay->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The height is fixed at two lines, so the panel below does not move between a one-line day
    // and a two-line message.
    firstDay->setFixedHeight(2 * firstDay->fontMetrics().lineSpacing() + 2);
    guideNote->setReadOnly(true);
    guideBanner->setAlignment(Qt::AlignCenter);
    guideBanner->setAutoFillBackground(true);
    {
        QPalette p = guideBanner->palette();
        p.setColor(QPalette::Window, QColor(255, 0, 0));
        p.setColor(QPalette::WindowText, Qt::white);
        guideBanner->setPalette(p);
        QFont f = guideBanner->font();
        f.setPixelSize(19);
        guideBanner->setFont(f);
    }

    // The open, cancel and help buttons are only forwarded as signals; the window decides what
    // they do.
    connect(openButton, &QPushButton::clicked, this, &MapPanel::openClicked);
    connect(guideLinesBox, &QCheckBox::clicked, this, [this](bool shown) { ShowGuideLines(shown); });
    connect(guideCalendar, &QCalendarWidget::clicked, this, [this] { GuideDateChosen(); });
    // The guide line depends on sunset or sunrise, so switching rewrites and reloads the page.
    connect(sunsetButton, &QRadioButton::clicked, this, [this] { RefreshPickerPage(); });
    connect(sunriseButton, &QRadioButton::clicked, this, [this] { RefreshPickerPage(); });
    connect(confirmButton, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancelButton, &QPushButton::clicked, this, &MapPanel::cancelClicked);
    connect(helpButton, &QPushButton::clicked, this, &MapPanel::helpClicked);
    connect(redrawButton, &QPushButton::clicked, this, [this] { RedrawAtElevation(); });
}

// Picking a new viewpoint needs the map, so the open button follows the online state.
void MapPanel::SetOnline(bool online) {
    online_ = online;
    openButton->setEnabled(online);
}

// The start layout places the browser, banner and side panel; LayOut, used after resizes, also
// sizes the face and moves the instruction.
void MapPanel::LayOutAtStart(int clientWidth) {
    const MapFaceLayout l = StartupMapFaceLayout(clientWidth, sidePanel->width(), guideBanner->width());
    picker->setGeometry(l.webBrowser1.left, l.webBrowser1.top, l.webBrowser1.width, l.webBrowser1.height);
    guideBanner->move(l.panel13Left, l.panel13Top);
    sidePanel->setGeometry(l.panel11.left, l.panel11.top, l.panel11.width, l.panel11.height);
    guideNote->setPlainText(QStringLiteral("指定した日付にﾀﾞｲﾔﾓﾝﾄﾞ富士が見える概略の場所を表示しています。\r\n"
                                           "想定標高を５０ｍで計算していますので高い山などでは地図をクリックして標高、日付を確認してください。"));
}

void MapPanel::LayOut(int clientWidth, int clientHeight, int outerWidth) {
    const MapFaceLayout l =
        LayOutMapFace(clientWidth, clientHeight, outerWidth, sidePanel->width(), instruction->width(), guideBanner->width());
    face->setGeometry(l.panel5.left, l.panel5.top, l.panel5.width, l.panel5.height);
    picker->setGeometry(l.webBrowser1.left, l.webBrowser1.top, l.webBrowser1.width, l.webBrowser1.height);
    sidePanel->setGeometry(l.panel11.left, l.panel11.top, l.panel11.width, l.panel11.height);
    instruction->move(l.label17Left, instruction->y());
    guideBanner->move(l.panel13Left, l.panel13Top);
}

// Loads only when DeletePageIfExists returns false and the panel is online. The browser is set up
// first, so the load goes through the picker page and its console hook.
void MapPanel::ResetPickerPage() {
    if (!DeletePageIfExists(state_.app.paths.pickerPagePath) && online_) {
        EnsurePickerBrowser();
        picker->load(QUrl::fromLocalFile(QString::fromStdString(state_.app.paths.pickerPagePath)));
    }
}

// The flag is set before the set-up, so SetUpPickerBrowser runs at most once per panel.
void MapPanel::EnsurePickerBrowser() {
    if (pickerBrowserReady_) return;
    pickerBrowserReady_ = true;
    SetUpPickerBrowser();
}

void MapPanel::Show() { face->show(); }
void MapPanel::Hide() { face->hide(); }
bool MapPanel::IsShown() const { return face->isVisible(); }



// The view's default page is replaced by a PickerPage on the same profile, parented to the view.
// Its callback reacts only to the marker line and ignores any other console message.
void MapPanel::SetUpPickerBrowser() {
    auto* page = new PickerPage(
        picker->page()->profile(),
        [this](const QString& message) {
            if (message == inputsWritten) ReadClickedPoint();
        },
        picker);
    QWebEngineScript script;
    script.setName(QStringLiteral("tovenka-click-listener"));
    script.setSourceCode(QString::fromUtf8(clickListener));
    // DocumentReady injection adds the listener to each document the page loads. MainWorld puts it
    // in the page's own script world, where it sees the same clicks as the page's handlers.
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::MainWorld);
    page->scripts().insert(script);
    picker->setPage(page);
    // Connected once here, so later set-ups cannot duplicate the load handler.
    connect(picker, &QWebEngineView::loadFinished, this, [this] { PickerPageLoaded(); });
    // The only place the network manager is made. A pick can reach LookUpElevation only through
    // this page's console hook, so the manager already exists by then.
    network_ = new QNetworkAccessManager(this);
}

// Clears the previous pick and disables confirming. The page is written and loaded before the face
// is shown.
void MapPanel::Open() {
    latitudeText->clear();
    longitudeText->clear();
    elevationBox->clear();
    confirmButton->setEnabled(false);
    for (QLabel* l : {firstDay, daysCaption, secondDay}) l->hide();
    RefreshPickerPage();
    face->show();
}

void MapPanel::ShowGuideLines(bool shown) {
    if (shown) {
        guidePanel->show();
        guideBanner->show();
        const QSignalBlocker blocker(guideCalendar);
        guideCalendar->setSelectedDate(ToQDate(services_.Today()));
        guideDateText->setText(Q(FormatShortDate(FromQDate(guideCalendar->selectedDate()))));
        // RefreshPickerPage reads this flag to decide whether the page draws guide lines and
        // whether the banner shows.
        guideLinesShown_ = true;
    } else {
        guidePanel->hide();
        guideBanner->hide();
        guideLinesShown_ = false;
    }
    RefreshPickerPage();
}

void MapPanel::GuideDateChosen() {
    guideDateText->setText(Q(FormatShortDate(FromQDate(guideCalendar->selectedDate()))));
    RefreshPickerPage();
}

void MapPanel::RefreshPickerPage() {
    EnsurePickerBrowser();
    const bool sunset = sunsetButton->isChecked();
    // The shared state's riseMode is 0 for sunset and 1 for sunrise.
    state_.app.sun.riseMode = sunset ? 0 : 1;
    // The date comes from the guide calendar even while the guide lines are hidden.
    const double date = FromQDate(guideCalendar->selectedDate());
    guideBanner->setText(Q(FormatShortDate(date)) + (sunset ? QStringLiteral("　（夕日）") : QStringLiteral("　（朝日）")));
    guideBanner->setVisible(guideLinesShown_);

    PickerPageOptions options;
    options.guideLinesShown = guideLinesShown_;
    options.sunsetChosen = sunset;
    // The second argument is true for sunrise. Guide points reach the page only when the computed
    // line is complete; otherwise the page gets none.
    const GuideLine guide = ComputeGuidePoints(DecodeDate(date), !sunset);
    if (guide.complete) options.guidePoints = guide.points;
    options.leafletBaseUrl = state_.LeafletBaseUrl();
    // When the write fails, the message is shown and nothing is loaded, so the view keeps its
    // current page.
    const PageWriteResult written = WritePage(state_.app.paths.pickerPagePath, WritePickerPage(options));
    if (!written.ok()) {
        services_.ShowMessage(QStringLiteral("地図のページを書き込めませんでした: ") + Q(state_.app.paths.pickerPagePath));
        return;
    }
    picker->load(QUrl::fromLocalFile(Q(state_.app.paths.pickerPagePath)));
}

void MapPanel::PickerPageLoaded() {
    // loadFinished's success flag is not read: each finished load beeps and removes the page file.
    QApplication::beep();
    DeletePageIfExists(state_.app.paths.pickerPagePath);
}

void MapPanel::ReadClickedPoint() {
    // Clicks are ignored while the face is hidden.
    if (!face->isVisible()) return;
    // The script runs asynchronously. Its result arrives later as two strings, lat then lng, each
    // empty when the page has no such input.
    picker->page()->runJavaScript(QString::fromUtf8(readInputs), [this](const QVariant& result) {
        const QStringList values = result.toStringList();
        // Any result other than a two-string list ends here.
        if (values.size() != 2) return;
        const PickDecision pick = DecidePick(values[0].toStdString(), values[1].toStdString(), lastPickedLatText_,
                                             lastPickedLonText_);
        // With NotNumbers the decision's coordinates are stored, but nothing is looked up. Only
        // LookUp goes on to the elevation request.
        if (pick.status == PickStatus::NotNumbers) {
            state_.app.viewpoint.latitude = pick.latitude;
            state_.app.viewpoint.longitude = pick.longitude;
        }
        if (pick.status != PickStatus::LookUp) return;
        state_.app.viewpoint.latitude = pick.latitude;
        state_.app.viewpoint.longitude = pick.longitude;
        LookUpElevation(pick);
    });
}

QString MapPanel::ElevationService() const {
    // TOVENKA_ELEVATION_SERVICE ("scheme://host:port") points the lookup at another server.
    const QString configured = qEnvironmentVariable("TOVENKA_ELEVATION_SERVICE");
    // The variable, when set, replaces the default https address entirely.
    return configured.isEmpty() ? QStringLiteral("https://") + Q(std::string(defaultElevationHost)) : configured;
}

void MapPanel::LookUpElevation(const PickDecision& pick) {
    const QUrl service(ElevationService());
    QString host = service.host();
    if (service.port() > 0) host += QLatin1Char(':') + QString::number(service.port());
    const auto address =
        BuildElevationRequestUrl(pick.latitudeText, pick.longitudeText, host.toStdString(), service.scheme().toStdString());
    // Without an address the panel is left exactly as it was.
    if (!address) return;
    // A request still in flight is cut off from this panel before it is aborted, so its finished
    // handler never runs, and it is freed later.
    if (elevationReply_) {
        elevationReply_->disconnect(this);
        elevationReply_->abort();
        elevationReply_->deleteLater();
    }
    // The requested URL is kept so redirect targets can be compared against it.
    const QUrl requested(Q(*address));
    QNetworkRequest request{requested};
    // A redirect is followed only to the same scheme, host and port.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    elevationReply_ = network_->get(request);
    // Until the new point has its elevation there is nothing to confirm: the previous point's
    // texts go, and with them the command that would confirm it.
    confirmButton->setEnabled(false);
    latitudeText->clear();
    longitudeText->clear();
    elevationBox->clear();
    // Cleared so that RedrawAtElevation and DecidePick see no previous point until the new answer
    // arrives.
    lastPickedLatText_.clear();
    lastPickedLonText_.clear();
    firstDay->setText(QStringLiteral("標高を問い合わせています…"));
    firstDay->show();
    daysCaption->hide();
    secondDay->hide();
    // A local copy, so each handler refers to this reply even after elevationReply_ has moved on.
    QNetworkReply* reply = elevationReply_;
    // One deadline for the whole exchange, however slowly the bytes come; and a cap on the reply.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(elevationTimeoutMs);
    auto tooLong = std::make_shared<bool>(false);
    // A relative target is resolved against the requested URL. Under UserVerifiedRedirectPolicy
    // the redirect goes ahead only when redirectAllowed is emitted; any other target aborts the
    // reply.
    connect(reply, &QNetworkReply::redirected, reply, [reply, requested](const QUrl& to) {
        const QUrl target = requested.resolved(to);
        if (target.scheme() == requested.scheme() && target.host() == requested.host() &&
            target.port() == requested.port()) {
            Q_EMIT reply->redirectAllowed();
        } else {
            reply->abort();
        }
    });
    // total is -1 when the size is unknown, so received bytes alone count then. A declared size
    // over the cap aborts at once, before any body arrives.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLong](qint64 received, qint64 total) {
        if (received > static_cast<qint64>(maxElevationReplyBytes) || total > static_cast<qint64>(maxElevationReplyBytes)) {
            *tooLong = true;
            reply->abort();
        }
    });
    reply->setReadBufferSize(static_cast<qint64>(maxElevationReplyBytes) + 1);
    // deleteLater comes first, so every path frees the reply. A reply that is no longer the
    // current one returns without touching the panel.
    connect(reply, &QNetworkReply::finished, this, [this, reply, pick, tooLong] {
        reply->deleteLater();
        if (reply != elevationReply_) return;
        elevationReply_ = nullptr;
        // The reply is used only with no error and within the cap. Otherwise an empty
        // ElevationReply is judged instead, and at most the cap's bytes are read.
        const bool whole = reply->error() == QNetworkReply::NoError && !*tooLong;
        const ElevationReply answer =
            whole ? InterpretElevationReply(reply->read(static_cast<qint64>(maxElevationReplyBytes)).toStdString())
                  : ElevationReply{};
        if (!answer.accepted()) {
            // Not remembered: clicking the point again asks again.
            firstDay->setText(QStringLiteral("標高を取得できませんでした。もう一度クリックしてください"));
            return;
        }
        AcceptPickedPoint(pick, answer);
    });
}

void MapPanel::AcceptPickedPoint(const PickDecision& pick, const ElevationReply& answer) {
    // The picked texts are remembered only here, once an elevation has arrived, so
    // RedrawAtElevation works on a point that has one.
    elevationText_ = answer.elevationText;
    state_.app.viewpoint.elevation = answer.elevation;
    latitudeText->setText(Q(pick.latitudeText));
    longitudeText->setText(Q(pick.longitudeText));
    elevationBox->setText(Q(elevationText_));
    lastPickedLatText_ = pick.latitudeText;
    lastPickedLonText_ = pick.longitudeText;
    SearchPickedPoint();
}

void MapPanel::SearchPickedPoint() {
    const GeoPoint viewpoint{state_.app.viewpoint.latitude, state_.app.viewpoint.longitude, state_.app.viewpoint.elevation};
    // The summit direction is computed for interactiveTargetHeight, and the search starts from
    // today floored to a whole day.
    const SummitDirection direction = ComputeSummitDirection(viewpoint, interactiveTargetHeight);
    const AlignmentResults results = SearchAlignmentDates(
        {viewpoint, direction.summitAzimuth, direction.summitAltitude}, std::floor(services_.Today()),
        state_.app.sun.alignment.pendingEntryDates);
    state_.app.sun.alignment = results;
    // Which days the labels show depends on the chosen body and model, not only on these results.
    const PickedPointLabels labels = PickedPointLabelsOfTheModel(results);
    firstDay->setText(Q(labels.label30));
    secondDay->setText(Q(labels.label32));
    firstDay->setVisible(labels.showLabel30);
    daysCaption->setVisible(labels.showLabel31);
    secondDay->setVisible(labels.showLabel32);  // an earlier point's second day does not stay behind
    // Confirming is enabled once the days are shown.
    confirmButton->setEnabled(true);
    face->update();
}

void MapPanel::RedrawAtElevation() {
    const QString text = elevationBox->text().trimmed();
    // An empty box means 50 m, the height the guide note says the guide lines assume.
    double elevation = 50;
    if (!text.isEmpty()) {
        const auto value = ParseFloatText(text.toStdString());
        if (!value) {
            services_.ShowMessage(QStringLiteral("標高のデータが不正です"));
            return;
        }
        elevation = static_cast<float>(*value);
    }
    // Above summitSurveyHeight the box goes back to the last fetched elevation text. Below zero,
    // for example -5, it is set to 10 instead.
    if (elevation > summitSurveyHeight) {
        QApplication::beep();
        services_.ShowMessage(QStringLiteral("高度が高過ぎるので富士山より低く設定してください"));
        elevationBox->setText(Q(elevationText_));
        return;
    }
    if (elevation < 0) {
        QApplication::beep();
        services_.ShowMessage(QStringLiteral("高度が低過ぎるので0m以上に設定してください"));
        elevationBox->setText(QStringLiteral("10"));
        return;
    }
    // The position comes from the texts of the last accepted point, not from the labels, and fails
    // when no point has been accepted.
    const auto latitude = ParseFloatText(lastPickedLatText_);
    const auto longitude = ParseFloatText(lastPickedLonText_);
    if (!latitude || !longitude) {
        services_.ShowMessage(QStringLiteral("地図をクリックして地点を選んでください"));
        return;
    }
    state_.app.viewpoint.latitude = static_cast<float>(*latitude);
    state_.app.viewpoint.longitude = static_cast<float>(*longitude);
    state_.app.viewpoint.elevation = static_cast<float>(elevation);
    SearchPickedPoint();
    QApplication::beep();
}

void MapPanel::Confirm() {
    // The three texts as displayed are parsed together; any unreadable one refuses with a single
    // message.
    const auto point = ReadConfirmedPoint(latitudeText->text().toStdString(), longitudeText->text().toStdString(),
                                          elevationBox->text().toStdString());
    if (!point) {
        services_.ShowMessage(QStringLiteral("緯度、経度、または標高のデータが不正です"));
        return;
    }
    state_.app.viewpoint.latitude = static_cast<float>(point->latitude);
    state_.app.viewpoint.longitude = static_cast<float>(point->longitude);
    state_.app.viewpoint.elevation = static_cast<float>(point->elevation);
    const DistanceDecision distance = CheckConfirmedDistance(*point);
    // AskFar goes on only if the user answers yes. TooNear always stops with its message, and any
    // other check goes on.
    if (distance.check == DistanceCheck::AskFar && !services_.AskYesNo(Q(distance.message))) return;
    if (distance.check == DistanceCheck::TooNear) {
        services_.ShowMessage(Q(distance.message));
        return;
    }
    // The texts are emitted exactly as shown, not the parsed numbers.
    Q_EMIT confirmed(latitudeText->text(), longitudeText->text(), elevationBox->text());
}

PickedPointLabels MapPanel::PickedPointLabelsOfTheModel(const AlignmentResults& standard) {
    // There are three cases: the moon, the sun with the standard model using the results passed
    // in, and the sun with the precise model.
    if (state_.body() == Body::moon) {
        const PreciseAim& aim = state_.PreciseAimHere();
        const DayList found = SearchDays(Body::moon, aim, services_.Today());
        daysCaption->setText(Q(PickerCaption(Body::moon, aim)));
        // The note appears as the caption's tooltip only when the aim is not on the skyline.
        daysCaption->setToolTip(aim.onSkyline() ? QString() : SummitPointNote());
        daysCaption->adjustSize();
        // The first two moon days, or "ここからは見えません".
        PickedPointLabels labels = AlignmentLabels(static_cast<int>(found.days.size()), {}, {});
        // The labels start from the moon day count alone, then take the day texts: one day shows
        // the first day and the caption, and a second day also shows the second label.
        if (!found.days.empty()) {
            labels.label30 = DayText(found.days[0]);
            labels.showLabel30 = labels.showLabel31 = true;
        }
        if (found.days.size() >= 2) {
            labels.label32 = DayText(found.days[1]);
            labels.showLabel32 = true;
        }
        // When the search falls outside the supported years, the first label is replaced by the
        // years message.
        if (found.status == PreciseSearchStatus::outsideYears) labels.label30 = PreciseYearsMessage();
        return labels;
    }
    if (state_.model() != Model::precise) {
        daysCaption->setText(Q(std::string(alignmentDaysCaption)));
        daysCaption->setToolTip(QString());
        daysCaption->adjustSize();
        return AlignmentLabels(standard.alignmentCount, standard.alignmentDates, standard.alignmentTimes);
    }
    const PreciseAim& aim = state_.PreciseAimHere();
    const DayList found = SearchDays(Body::sun, aim, services_.Today());
    daysCaption->setText(Q(PickerCaption(Body::sun, aim)));
    daysCaption->setToolTip(aim.onSkyline() ? QString() : SummitPointNote());
    daysCaption->adjustSize();
    // Each precise day is split into a date and a time, so AlignmentLabels formats them the same
    // way as the standard results.
    std::vector<double> dates, times;
    for (const PreciseEvent& day : found.days) {
        dates.push_back(PreciseDayDate(day));
        times.push_back(PreciseDayTime(day));
    }
    PickedPointLabels labels = AlignmentLabels(static_cast<int>(found.days.size()), dates, times);
    if (found.status == PreciseSearchStatus::outsideYears) labels.label30 = PreciseYearsMessage();
    return labels;
}

}  // namespace tovenka
