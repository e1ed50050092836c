/*
 * Builds the register panel's controls inside a hidden frame on the form and turns each button
 * click, and the pointer entering the frame, into a signal for the window to handle. The window
 * fills the boxes through StartWith with a point confirmed on the map, or the user types one in.
 * TypedPoint reads the three position boxes back as one point. Register collects all six boxes and
 * adds the point to the library while holding the library's lock, then reports the result.
 */
#include "app/window/register/register_panel.h"

#include <QEvent>
#include <cmath>

#include "app/window/shared/control_rows.h"
#include "app/window/shared/window_services.h"
#include "app/window/shared/window_state.h"
#include "app/window_mode.h"
#include "base/number_text.h"
#include "library/library_edits.h"
#include "library/library_refresh.h"

namespace tovenka {

RegisterPanel::RegisterPanel(QWidget* form, WindowState& state, WindowServices& services)
    : QObject(form), state_(state), services_(services) {
    using P = RegisterPanel;
    // The frame sits on the bottom band of the normal-size client area: its top is the client
    // height minus the band height. It starts hidden until Show is called.
    const int bandTop = normalClientHeight - bottomPanelHeightPixels;
    MakeControls(this, form, {{&P::panel, "Panel7", {0, bandTop, 473, 233}, "", "", hidden, moneyGreen}});
    // These positions are relative to the frame, because it is the parent of every control made
    // here.
    MakeControls(this, panel, {
        {&P::latitudeCaption, "Label9", {43, 13, 0, 0}, "緯度"},
        {&P::longitudeCaption, "Label10", {129, 13, 0, 0}, "経度"},
        {&P::elevationCaption, "Label11", {190, 13, 0, 0}, "標高(m)"},
        {&P::latitudeBox, "Edit2", {23, 30, 83, 20}, "", "", small},
        {&P::longitudeBox, "Edit3", {107, 31, 82, 20}, "", "", small},
        {&P::elevationBox, "Edit21", {190, 31, 49, 20}},
        {&P::redrawButton, "Button41", {248, 32, 49, 20}, "再描画"},
        {&P::distanceAndAzimuth, "Label7", {313, 22, 150, 0}, "", "", hidden},
        {&P::nameCaption, "Label8", {24, 64, 0, 0}, "地　　　　　　名"},
        {&P::nameBox, "Edit24", {104, 61, 337, 20}},
        {&P::readingCaption, "Label13", {24, 96, 0, 0}, "読み（例：ふじ）"},
        {&P::readingBox, "Edit25", {104, 90, 337, 20}},
        {&P::descriptionCaption, "Label6", {25, 122, 0, 0}, "説明"},
        {&P::descriptionBox, "Edit26", {65, 118, 376, 20}},
        {&P::searchDaysButton, "Button9", {24, 152, 145, 21}, "ダイヤモンドﾞ富士を探す", "ダイアモンド富士が見える日付を自動計算します"},
        {&P::hideSunButton, "Button4", {184, 152, 121, 21}, "太陽を隠す", "", disabled},
        {&P::sunTimesButton, "Button40", {312, 152, 129, 21}, "日の出　日の入の計算"},
        {&P::helpButton, "Button34", {24, 184, 25, 25}, "?", "HELPを表示します", bold},
        {&P::registerButton, "Button31", {64, 184, 105, 25}, "登　　録", "ライブラリに登録しますをすべて記入してから登録"},
        {&P::placeAgainButton, "Button33", {184, 182, 121, 25}, "場所の再設定"},
        {&P::cancelButton, "Button37", {312, 181, 129, 25}, "CANCEL"},
    });
    distanceAndAzimuth->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The text has two lines, separated by \r\n (distance, then azimuth), so the label is two line
    // spacings tall plus 2 pixels.
    distanceAndAzimuth->setFixedHeight(2 * distanceAndAzimuth->fontMetrics().lineSpacing() + 2);  // distance, then azimuth
    // Each caption may widen only up to 2 pixels short of its box. For example, the name box at x
    // 104 and its caption at x 24 leave the caption 78 pixels.
    FitCaption(nameCaption, nameBox->x() - nameCaption->x() - 2);
    FitCaption(readingCaption, readingBox->x() - readingCaption->x() - 2);
    // The filter lets eventFilter see Enter events on the frame and emit pointerEntered.
    panel->installEventFilter(this);

    connect(redrawButton, &QPushButton::clicked, this, &RegisterPanel::redrawClicked);
    connect(searchDaysButton, &QPushButton::clicked, this, &RegisterPanel::searchDaysClicked);
    connect(hideSunButton, &QPushButton::clicked, this, &RegisterPanel::hideSunClicked);
    connect(sunTimesButton, &QPushButton::clicked, this, &RegisterPanel::sunTimesClicked);
    connect(helpButton, &QPushButton::clicked, this, &RegisterPanel::helpClicked);
    connect(registerButton, &QPushButton::clicked, this, &RegisterPanel::registerClicked);
    connect(placeAgainButton, &QPushButton::clicked, this, &RegisterPanel::placeAgainClicked);
    connect(cancelButton, &QPushButton::clicked, this, &RegisterPanel::cancelClicked);
}

bool RegisterPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel && event->type() == QEvent::Enter) Q_EMIT pointerEntered();
    // The event is passed on, never consumed, so the frame still handles Enter itself.
    return QObject::eventFilter(watched, event);
}

void RegisterPanel::Show() { panel->show(); }
void RegisterPanel::Hide() { panel->hide(); }
void RegisterPanel::MoveTo(QPoint at) { panel->move(at); }

void RegisterPanel::StartWith(const QString& latitude, const QString& longitude, const QString& elevation) {
    // All six boxes are cleared, so a name, reading or description typed for an earlier point does
    // not stay with the new one.
    for (QLineEdit* e : {latitudeBox, longitudeBox, elevationBox, nameBox, readingBox, descriptionBox}) e->clear();
    latitudeBox->setText(latitude);
    longitudeBox->setText(longitude);
    elevationBox->setText(elevation);
}

std::optional<ConfirmedPoint> RegisterPanel::TypedPoint() {
    // Spaces around each box's text are trimmed before it is read.
    const auto text = [](QLineEdit* edit) { return edit->text().trimmed().toStdString(); };
    const std::optional<ConfirmedPoint> point =
        ReadConfirmedPoint(text(latitudeBox), text(longitudeBox), text(elevationBox), viewpointBoxFallbacks);
    // The user is told only when the point does not read; the caller gets an empty result and
    // shows nothing more.
    if (!point) services_.ShowMessage(QStringLiteral("緯度、経度、または標高のデータが不正です"));
    return point;
}

void RegisterPanel::ShowDistanceAndAzimuth() {
    const ViewFields& view = state_.app.terrain.view;
    // Both numbers go through RoundHalfEven before display, so the label shows whole kilometres
    // and whole degrees.
    distanceAndAzimuth->setText(QStringLiteral("富士山までの距離/方位\r\n") + QString::number(RoundHalfEven(view.summitDistance)) +
                                QStringLiteral("km　/　") + QString::number(RoundHalfEven(view.summitAzimuth)) +
                                QStringLiteral("度"));
    distanceAndAzimuth->show();
}

void RegisterPanel::SetDaysShown(bool shown) {
    // Exactly one of the two buttons is enabled at any time.
    searchDaysButton->setEnabled(!shown);
    hideSunButton->setEnabled(shown);
}

std::optional<std::string> RegisterPanel::Register() {
    RegistrationFields fields;
    fields.name = nameBox->text().toStdString();
    fields.reading = readingBox->text().toStdString();
    fields.description = descriptionBox->text().toStdString();
    fields.latitude = latitudeBox->text().toStdString();
    fields.longitude = longitudeBox->text().toStdString();
    fields.elevation = elevationBox->text().toStdString();
    ViewpointLibrary& library = state_.app.library.entries;
    // The lock is held while RegisterViewpoint reads and changes the library. On a refusal it is
    // released when the function returns.
    auto lock = services_.WaitForLibraryLock(library.libraryPath);
    const RegistrationResult registered =
        RegisterViewpoint(library, fields, std::floor(services_.Today()), LibraryAlignmentSearch());
    if (!registered.check.ok()) {
        services_.ShowMessage(QString::fromStdString(*registered.check.refusal));
        return std::nullopt;
    }
    // On success the lock is released before the boxes are updated and problems are reported.
    lock.reset();
    // The box shows the description that was checked and registered, which can differ from the
    // text typed.
    descriptionBox->setText(QString::fromStdString(registered.check.description));
    services_.ReportProblems(registered.refresh.report.problems);
    // A failed save is reported, but the registered name is still returned to the caller.
    if (!registered.refresh.saved.ok) services_.ReportError(registered.refresh.saved.error);
    return registered.check.name;
}

}  // namespace tovenka
