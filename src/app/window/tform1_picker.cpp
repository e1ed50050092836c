// TForm1: the map face. Opening the picker with its guide line, reading a clicked point back
// from the page, asking the elevation service, and confirming the point.
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "alignment/viewpoint_alignment.h"
#include "base/number_text.h"
#include "app/window/shared/qt_dates.h"
#include "app/window/tform1.h"
#include "base/date_value.h"
#include "web/leaflet_files.h"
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
    PickerPage(QWebEngineProfile* profile, std::function<void(const QString&)> onConsole, QObject* parent)
        : QWebEnginePage(profile, parent), onConsole_(std::move(onConsole)) {}

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override {
        onConsole_(message);
    }

private:
    std::function<void(const QString&)> onConsole_;
};


}  // namespace

void TForm1::SetUpPickerBrowser() {
    auto* page = new PickerPage(
        WebBrowser1->page()->profile(),
        [this](const QString& message) {
            if (message == inputsWritten) WebBrowser1CommandStateChange();
        },
        WebBrowser1);
    QWebEngineScript script;
    script.setName(QStringLiteral("tovenka-click-listener"));
    script.setSourceCode(QString::fromUtf8(clickListener));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::MainWorld);
    page->scripts().insert(script);
    WebBrowser1->setPage(page);
    connect(WebBrowser1, &QWebEngineView::loadFinished, this, [this] { WebBrowser1NavigateComplete2(); });
    network_ = new QNetworkAccessManager(this);
}

void TForm1::Button29Click() {
    NoteFrame();  // before hiding, while the frame is known
    hide();
    windowMode_ = WindowMode::map;
    ApplyWindowMode();
    Label26->clear();
    Label27->clear();
    Edit23->clear();
    Button35->setEnabled(false);
    for (QLabel* l : {Label30, Label31, Label32}) l->hide();
    RefreshPickerPage();
    Panel5->show();
    show();
    FormResize();
}

void TForm1::CheckBox1Click() {
    if (CheckBox1->isChecked()) {
        Panel12->show();
        Panel13->show();
        const QSignalBlocker blocker(MonthCalendar2);
        MonthCalendar2->setSelectedDate(QDate::currentDate());
        if (environment_.today > 0) {
            const CivilDate d = DecodeDate(environment_.today);
            MonthCalendar2->setSelectedDate(QDate(d.year, d.month, d.day));
        }
        Label29->setText(Q(FormatShortDate(FromQDate(MonthCalendar2->selectedDate()))));
        guideLinesShown_ = true;
    } else {
        Panel12->hide();
        Panel13->hide();
        guideLinesShown_ = false;
    }
    RefreshPickerPage();
}

void TForm1::MonthCalendar2Click() {
    Label29->setText(Q(FormatShortDate(FromQDate(MonthCalendar2->selectedDate()))));
    RefreshPickerPage();
}

void TForm1::RefreshPickerPage() {
    EnsurePickerBrowser();
    const bool sunset = RadioButton8->isChecked();
    state_.sun.riseMode = sunset ? 0 : 1;
    const double date = FromQDate(MonthCalendar2->selectedDate());
    Panel13->setText(Q(FormatShortDate(date)) + (sunset ? QStringLiteral("　（夕日）") : QStringLiteral("　（朝日）")));
    Panel13->setVisible(guideLinesShown_);

    PickerPageOptions options;
    options.guideLinesShown = guideLinesShown_;
    options.sunsetChosen = sunset;
    const GuideLine guide = ComputeGuidePoints(DecodeDate(date), !sunset);
    if (guide.complete) options.guidePoints = guide.points;
    options.leafletBaseUrl = LeafletBaseUrl();
    const PageWriteResult written = WritePage(state_.paths.pickerPagePath, WritePickerPage(options));
    if (!written.ok()) {
        ShowMessage(QStringLiteral("地図のページを書き込めませんでした: ") + Q(state_.paths.pickerPagePath));
        return;
    }
    WebBrowser1->load(QUrl::fromLocalFile(Q(state_.paths.pickerPagePath)));
}

void TForm1::WebBrowser1NavigateComplete2() {
    QApplication::beep();
    DeletePageIfExists(state_.paths.pickerPagePath);
}

void TForm1::WebBrowser1CommandStateChange() {
    if (!Panel5->isVisible()) return;
    WebBrowser1->page()->runJavaScript(QString::fromUtf8(readInputs), [this](const QVariant& result) {
        const QStringList values = result.toStringList();
        if (values.size() != 2) return;
        const PickDecision pick = DecidePick(values[0].toStdString(), values[1].toStdString(), lastPickedLatText_,
                                             lastPickedLonText_);
        if (pick.status == PickStatus::NotNumbers) {
            state_.viewpoint.latitude = pick.latitude;
            state_.viewpoint.longitude = pick.longitude;
        }
        if (pick.status != PickStatus::LookUp) return;
        state_.viewpoint.latitude = pick.latitude;
        state_.viewpoint.longitude = pick.longitude;
        LookUpElevation(pick);
    });
}

QString TForm1::ElevationService() const {
    // TOVENKA_ELEVATION_SERVICE ("scheme://host:port") points the lookup at another server.
    const QString configured = qEnvironmentVariable("TOVENKA_ELEVATION_SERVICE");
    return configured.isEmpty() ? QStringLiteral("https://") + Q(std::string(defaultElevationHost)) : configured;
}

void TForm1::LookUpElevation(const PickDecision& pick) {
    const QUrl service(ElevationService());
    QString host = service.host();
    if (service.port() > 0) host += QLatin1Char(':') + QString::number(service.port());
    const auto address =
        BuildElevationRequestUrl(pick.latitudeText, pick.longitudeText, host.toStdString(), service.scheme().toStdString());
    if (!address) return;
    if (elevationReply_) {
        elevationReply_->disconnect(this);
        elevationReply_->abort();
        elevationReply_->deleteLater();
    }
    const QUrl requested(Q(*address));
    QNetworkRequest request{requested};
    // A redirect is followed only to the same scheme, host and port.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    elevationReply_ = network_->get(request);
    // Until the new point has its elevation there is nothing to confirm: the previous point's
    // texts go, and with them the command that would confirm it.
    Button35->setEnabled(false);
    Label26->clear();
    Label27->clear();
    Edit23->clear();
    lastPickedLatText_.clear();
    lastPickedLonText_.clear();
    Label30->setText(QStringLiteral("標高を問い合わせています…"));
    Label30->show();
    Label31->hide();
    Label32->hide();
    QNetworkReply* reply = elevationReply_;
    // One deadline for the whole exchange, however slowly the bytes come; and a cap on the reply.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(elevationTimeoutMs);
    auto tooLong = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::redirected, reply, [reply, requested](const QUrl& to) {
        const QUrl target = requested.resolved(to);
        if (target.scheme() == requested.scheme() && target.host() == requested.host() &&
            target.port() == requested.port()) {
            Q_EMIT reply->redirectAllowed();
        } else {
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLong](qint64 received, qint64 total) {
        if (received > static_cast<qint64>(maxElevationReplyBytes) || total > static_cast<qint64>(maxElevationReplyBytes)) {
            *tooLong = true;
            reply->abort();
        }
    });
    reply->setReadBufferSize(static_cast<qint64>(maxElevationReplyBytes) + 1);
    connect(reply, &QNetworkReply::finished, this, [this, reply, pick, tooLong] {
        reply->deleteLater();
        if (reply != elevationReply_) return;
        elevationReply_ = nullptr;
        const bool whole = reply->error() == QNetworkReply::NoError && !*tooLong;
        const ElevationReply answer =
            whole ? InterpretElevationReply(reply->read(static_cast<qint64>(maxElevationReplyBytes)).toStdString())
                  : ElevationReply{};
        if (!answer.accepted()) {
            // Not remembered: clicking the point again asks again.
            Label30->setText(QStringLiteral("標高を取得できませんでした。もう一度クリックしてください"));
            return;
        }
        AcceptPickedPoint(pick, answer);
    });
}

void TForm1::AcceptPickedPoint(const PickDecision& pick, const ElevationReply& answer) {
    elevationText_ = answer.elevationText;
    state_.viewpoint.elevation = answer.elevation;
    Label26->setText(Q(pick.latitudeText));
    Label27->setText(Q(pick.longitudeText));
    Edit23->setText(Q(elevationText_));
    lastPickedLatText_ = pick.latitudeText;
    lastPickedLonText_ = pick.longitudeText;
    SearchPickedPoint();
}

void TForm1::SearchPickedPoint() {
    const GeoPoint viewpoint{state_.viewpoint.latitude, state_.viewpoint.longitude, state_.viewpoint.elevation};
    const SummitDirection direction = ComputeSummitDirection(viewpoint, interactiveTargetHeight);
    const AlignmentResults results = SearchAlignmentDates(
        {viewpoint, direction.summitAzimuth, direction.summitAltitude}, std::floor(Today()),
        state_.sun.alignment.pendingEntryDates);
    state_.sun.alignment = results;
    const PickedPointLabels labels = PickedPointLabelsOfTheModel(results);
    Label30->setText(Q(labels.label30));
    Label32->setText(Q(labels.label32));
    Label30->setVisible(labels.showLabel30);
    Label31->setVisible(labels.showLabel31);
    Label32->setVisible(labels.showLabel32);  // an earlier point's second day does not stay behind
    Button35->setEnabled(true);
    update();
}

void TForm1::Button43Click() {
    const QString text = Edit23->text().trimmed();
    double elevation = 50;
    if (!text.isEmpty()) {
        const auto value = ParseFloatText(text.toStdString());
        if (!value) {
            ShowMessage(QStringLiteral("標高のデータが不正です"));
            return;
        }
        elevation = static_cast<float>(*value);
    }
    if (elevation > summitSurveyHeight) {
        QApplication::beep();
        ShowMessage(QStringLiteral("高度が高過ぎるので富士山より低く設定してください"));
        Edit23->setText(Q(elevationText_));
        return;
    }
    if (elevation < 0) {
        QApplication::beep();
        ShowMessage(QStringLiteral("高度が低過ぎるので0m以上に設定してください"));
        Edit23->setText(QStringLiteral("10"));
        return;
    }
    const auto latitude = ParseFloatText(lastPickedLatText_);
    const auto longitude = ParseFloatText(lastPickedLonText_);
    if (!latitude || !longitude) {
        ShowMessage(QStringLiteral("地図をクリックして地点を選んでください"));
        return;
    }
    state_.viewpoint.latitude = static_cast<float>(*latitude);
    state_.viewpoint.longitude = static_cast<float>(*longitude);
    state_.viewpoint.elevation = static_cast<float>(elevation);
    SearchPickedPoint();
    QApplication::beep();
}

void TForm1::Button35Click() {
    const auto point = ReadConfirmedPoint(Label26->text().toStdString(), Label27->text().toStdString(),
                                          Edit23->text().toStdString());
    if (!point) {
        ShowMessage(QStringLiteral("緯度、経度、または標高のデータが不正です"));
        return;
    }
    confirmed_ = *point;
    state_.viewpoint.latitude = static_cast<float>(point->latitude);
    state_.viewpoint.longitude = static_cast<float>(point->longitude);
    state_.viewpoint.elevation = static_cast<float>(point->elevation);
    const DistanceDecision distance = CheckConfirmedDistance(*point);
    if (distance.check == DistanceCheck::AskFar && !AskYesNo(Q(distance.message))) return;
    if (distance.check == DistanceCheck::TooNear) {
        ShowMessage(Q(distance.message));
        return;
    }
    RememberMapBounds();
    windowMode_ = WindowMode::normal;
    ApplyWindowMode();
    register_->StartWith(Label26->text(), Label27->text(), Edit23->text());
    DrawConfirmedPoint();
    Panel5->hide();
    register_->Show();
}

void TForm1::DrawConfirmedPoint() {
    HideDayList();
    state_.sun.alignmentViewActive = false;
    RenderCurrentView();
    register_->ShowDistanceAndAzimuth();
    ShowMiniMap(true);
}

void TForm1::RememberMapBounds() {
    mapBounds_ = {frameGeometry().width(), frameGeometry().height(), x(), y()};
}

void TForm1::Button7Click() {
    RememberMapBounds();
    windowMode_ = WindowMode::normal;
    ApplyWindowMode();
    Panel5->hide();
    register_->Hide();
    // Days still listed for the register panel's point are no longer on a face that searches them.
    if (window_.daysShownFor == DaysShownFor::registerPanel) window_.daysShownFor = DaysShownFor::none;
}

void TForm1::Button33Click() {
    windowMode_ = WindowMode::map;
    ApplyWindowMode();
    if (online_) Panel5->show();
    FormResize();
}

void TForm1::ConnectPickerHandlers() {
    connect(Button29, &QPushButton::clicked, this, [this] { Button29Click(); });
    connect(WebBrowser2, &QWebEngineView::loadFinished, this, [this] { WebBrowser2NavigateComplete2(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(MonthCalendar2, &QCalendarWidget::clicked, this, [this] { MonthCalendar2Click(); });
    connect(RadioButton8, &QRadioButton::clicked, this, [this] { RefreshPickerPage(); });
    connect(RadioButton9, &QRadioButton::clicked, this, [this] { RefreshPickerPage(); });
    connect(Button35, &QPushButton::clicked, this, [this] { Button35Click(); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connect(register_, &RegisterPanel::placeAgainClicked, this, [this] { Button33Click(); });
    connect(Button43, &QPushButton::clicked, this, [this] { Button43Click(); });
}

}  // namespace tovenka
