/*
 * Builds and drives the viewpoint-library controls of the main window: a combo box listing the
 * library's entries, the chosen entry's texts, buttons to delete, edit, export and map the
 * entries, and an embedded mini-map. The library data lives in the shared WindowState.
 * RebuildLists recomputes the reading and date orders from the entries, and FillViewpointList
 * renders whichever order listMode names. Results the window must act on leave as signals rather
 * than direct calls. The constructor only makes the controls. MakeMiniMap must run before Connect,
 * because Connect wires the mini-map's loadFinished along with the other handlers.
 */
#include "app/window/library/library_panel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QUrl>
#include <QWebEngineView>
#include <cmath>

#include "alignment/track_display.h"
#include "app/window/shared/control_rows.h"
#include "app/window/shared/window_services.h"
#include "app/window/shared/window_state.h"
#include "library/alignment_calendar.h"
#include "library/entry_fields.h"
#include "library/library_edits.h"
#include "library/precise_library_search.h"
#include "library/split_fields.h"
#include "library/viewpoint_lookup.h"
#include "web/mini_map_page.h"
#include "web/page_file.h"
#include "web/registered_points_page.h"

namespace tovenka {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The edit box of one field, named after it so that tests can fill it.
QLineEdit* FieldBox(QDialog& dialog, QFormLayout& form, const char* name, const QString& label, const std::string& text) {
    // Owned by the dialog, so the box goes with it. The 300 px minimum keeps the form's boxes from
    // shrinking to their text.
    auto* box = new QLineEdit(Q(text), &dialog);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumWidth(300);
    form.addRow(label, box);
    return box;
}

}  // namespace

LibraryPanel::LibraryPanel(QWidget* form, QWidget* band, WindowState& state, WindowServices& services)
    : QObject(form), state_(state), services_(services), form_(form) {
    using P = LibraryPanel;
    // The group box has to exist before the second call, which places the three order buttons
    // inside it.
    MakeControls(this, band, {
        {&P::listCaption, "Label5", {23, 21, 0, 0}, "ﾋﾞｭｰﾎﾟｲﾝﾄ選択"},
        {&P::viewpointList, "ComboBox3", {107, 17, 358, 20}},
        {&P::orderBox, "GroupBox1", {24, 47, 353, 41}, "リストアップ項目"},
        {&P::deleteButton, "Button12", {384, 53, 81, 17}, "ﾘｽﾄから抹消"},
        {&P::listMapButton, "Button42", {384, 72, 81, 17}, "登録一覧図"},
        {&P::editButton, "Button44", {296, 192, 68, 20}, "編集", "選んだビューポイントの地名、読み、説明、位置を変更します", small},
        {&P::calendarButton, "Button45", {296, 172, 68, 18}, "ｶﾚﾝﾀﾞｰ出力", "ダイヤモンド富士の日をカレンダー（iCalendar）ファイルに書き出します", small},
        {&P::entryText, "Label12", {22, 93, 450, 0}},
    });
    MakeControls(this, orderBox, {
        {&P::byReadingButton, "RadioButton5", {8, 16, 129, 17}, "全地域（あいうえお順）", "", small},
        {&P::bySunsetButton, "RadioButton6", {144, 16, 97, 17}, "夕日（日付順）", "", small},
        {&P::bySunriseButton, "RadioButton7", {248, 16, 97, 17}, "朝日（日付順）", "", small},
    });
    // Editable so that a name can be typed and confirmed with Return. NoInsert keeps typed text
    // from being added to the list as a new item.
    viewpointList->setEditable(true);
    viewpointList->setInsertPolicy(QComboBox::NoInsert);
    {
        // A fixed-pitch font for both the edit and the drop-down, so every character of a list
        // line takes the same width.
        QFont fixed(QStringLiteral("IPAGothic"));
        fixed.setStyleHint(QFont::Monospace);
        fixed.setFixedPitch(true);
        fixed.setPixelSize(12);
        viewpointList->setFont(fixed);
        viewpointList->view()->setFont(fixed);
    }
    orderBox->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    entryText->setMinimumHeight(54);
    entryText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With 月 the entry's text adds its next moon day.
    connect(&state_, &WindowState::choiceChanged, this, [this](ChoiceKind kind) {
        if (kind == ChoiceKind::body) ShowViewpointInfo();
    });
}

void LibraryPanel::MakeMiniMap(QWidget* band) {
    using P = LibraryPanel;
    MakeControls(this, band, {{&P::miniMapFrame, "Panel10", {480, 17, 287, 199}, "", "", 0, menuColour}});
    MakeControls(this, miniMapFrame, {{&P::miniMap, "WebBrowser2", {0, 0, 287, 199}}});
}

void LibraryPanel::Connect() {
    // Both a pick from the drop-down and Return in the edit count as a choice. The methods here
    // that change the edit's text block the combo box's signals while they do it.
    connect(viewpointList, &QComboBox::activated, this, &LibraryPanel::listChosen);
    connect(viewpointList->lineEdit(), &QLineEdit::returnPressed, this, &LibraryPanel::listChosen);
    connect(byReadingButton, &QRadioButton::clicked, this, [this] { ShowByReading(); });
    connect(bySunsetButton, &QRadioButton::clicked, this, [this] { SelectFirstOfDateList(ListMode::SunsetByDate); });
    connect(bySunriseButton, &QRadioButton::clicked, this, [this] { SelectFirstOfDateList(ListMode::SunriseByDate); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { DeleteChosenEntry(); });
    connect(listMapButton, &QPushButton::clicked, this, [this] { ShowListMap(); });
    connect(editButton, &QPushButton::clicked, this, [this] { EditChosenEntry(); });
    connect(calendarButton, &QPushButton::clicked, this, [this] { ExportCalendar(); });
    connect(miniMap, &QWebEngineView::loadFinished, this, [this] { MiniMapLoaded(); });
}

void LibraryPanel::SetOnline(bool online) { online_ = online; }

std::string LibraryPanel::ChosenName() const { return ListLineName(viewpointList->currentText().toStdString()); }

QString LibraryPanel::ListText() const { return viewpointList->currentText(); }

void LibraryPanel::SetListText(const QString& text) {
    const QSignalBlocker blocker(viewpointList);
    viewpointList->setEditText(text);
}

// The line is built from the state's viewpoint name and its entry's first date.
void LibraryPanel::ShowEntryInList(SelectionForm form) {
    SetListText(Q(SelectionLine(state_.app.viewpoint.name, state_.entry.firstDate, form)));
}

void LibraryPanel::CheckByReading() {
    const QSignalBlocker blocker(byReadingButton);
    byReadingButton->setChecked(true);
}

void LibraryPanel::HoldMiniMap() { miniMap->hide(); }

// The page is written and loaded without a reload first.
void LibraryPanel::StartMiniMap() {
    miniMap->show();
    ShowMiniMap(false);
}

// Sized from the frame, so this has to be called again whenever the frame's size changes.
void LibraryPanel::FitMiniMap() { miniMap->setGeometry(0, 0, miniMapFrame->width(), miniMapFrame->height()); }

void LibraryPanel::ShowViewpointInfo() {
    // The summit distance, azimuth and reference focal length are taken from the state's terrain
    // view.
    const ViewFacts facts{state_.app.terrain.view.summitDistance, state_.app.terrain.view.summitAzimuth, state_.app.terrain.view.referenceFocalLength};
    const auto label = ViewpointLabelLines(state_.entry, facts);
    // The three label lines are joined with CRLF. The moon line is appended only when
    // NextMoonDayText returns text, which needs the moon chosen and a complete entry.
    QString text = Q(label[0]) + "\r\n" + Q(label[1]) + "\r\n" + Q(label[2]);
    if (const std::string moon = NextMoonDayText(); !moon.empty()) text += "\r\n" + Q(moon);
    entryText->setText(text);
    // The label grows to fit its text but never drops below the 54 px minimum set in the
    // constructor, so the fourth, moon line enlarges it.
    entryText->resize(entryText->width(), std::max(entryText->minimumHeight(), entryText->sizeHint().height()));
}

void LibraryPanel::FillViewpointList() {
    // A date order with no entries cannot be chosen.
    bySunsetButton->setEnabled(state_.app.library.dateOrders.sunsetCount() > 0);
    bySunriseButton->setEnabled(state_.app.library.dateOrders.sunriseCount() > 0);
    // The index vector is picked by listMode: reading order, the sunset date order, or otherwise
    // the sunrise date order.
    const std::vector<int>& order = state_.app.library.listMode == ListMode::ByReading      ? state_.app.library.readingOrder
                                    : state_.app.library.listMode == ListMode::SunsetByDate ? state_.app.library.dateOrders.sunsetOrder
                                                                                : state_.app.library.dateOrders.sunriseOrder;
    const auto lines = ListLines(state_.app.library.entries, state_.app.library.listMode, order);
    const QSignalBlocker blocker(viewpointList);
    viewpointList->clear();
    QStringList items;
    items.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines) items << Q(line);
    viewpointList->addItems(items);  // in one go: a full library has 32767 lines
    // This leaves no item selected and an empty edit. Callers set the text they want afterwards,
    // as ShowByReading and SelectFirstOfDateList do.
    viewpointList->setCurrentIndex(-1);
    viewpointList->setEditText(QString());
    // In a date order the first line is stored for SelectFirstOfDateList; an empty list stores an
    // empty string. The reading order leaves the stored line as it was.
    if (state_.app.library.listMode != ListMode::ByReading) state_.app.library.firstDateListLine = lines.empty() ? std::string() : lines.front();
}

void LibraryPanel::RebuildLists() {
    // Both orders must be rebuilt before FillViewpointList reads them. Problems found while
    // building the date orders are reported before the list is refilled.
    state_.app.library.readingOrder = BuildReadingOrder(state_.app.library.entries);
    state_.app.library.dateOrders = BuildDateOrders(state_.app.library.entries);
    services_.ReportProblems(state_.app.library.dateOrders.problems);
    FillViewpointList();
}

void LibraryPanel::ShowByReading() {
    state_.app.library.listMode = ListMode::ByReading;
    // The edit's text is saved before the refill clears it and is put back afterwards, so
    // switching to the reading order keeps what was shown or typed.
    const QString text = viewpointList->currentText();
    FillViewpointList();
    const QSignalBlocker blocker(viewpointList);
    viewpointList->setEditText(text);
}

void LibraryPanel::SelectFirstOfDateList(ListMode mode) {
    state_.app.library.listMode = mode;
    FillViewpointList();
    {
        const QSignalBlocker blocker(viewpointList);
        viewpointList->setEditText(Q(state_.app.library.firstDateListLine));
    }
    // Emitted only after the edit holds the first line, so a receiver calling ChosenName gets that
    // entry.
    Q_EMIT dateListChosen();
}

void LibraryPanel::DeleteChosenEntry() {
    // The name comes from the edit's current text and is read before the question is asked.
    const std::string name = ListLineName(viewpointList->currentText().toStdString());
    if (!services_.AskYesNo(Q(DeleteQuestion(name)))) return;
    // listMode follows the checked order button, so the rebuilt list keeps the order the user
    // sees.
    state_.app.library.listMode = bySunsetButton->isChecked()   ? ListMode::SunsetByDate
                      : bySunriseButton->isChecked() ? ListMode::SunriseByDate
                                                  : ListMode::ByReading;
    // The library lock is held only for the deletion. It is released when the lambda returns,
    // before errors are reported or the lists are rebuilt.
    const DeletionResult deleted = [&] {
        const auto lock = services_.WaitForLibraryLock(state_.app.library.entries.libraryPath);
        return DeleteViewpoint(state_.app.library.entries, name);
    }();
    // A failed save is reported. The lists are still rebuilt whenever an entry was removed from
    // the entries in memory.
    if (!deleted.saved.ok) services_.ReportError(deleted.saved.error);
    if (deleted.removed > 0) RebuildLists();
    // The first entry of the file becomes current, whatever the list order.
    std::string line;
    // Entries are numbered from 1. An empty library leaves the edit blank.
    if (state_.app.library.entries.libraryCount() > 0) {
        const FieldSlots first = SplitFields(state_.app.library.entries.Line(1));
        line = SelectionLine(first[entry_field::name], first[entry_field::firstDate], SelectionForm::AfterDeletion);
    }
    {
        const QSignalBlocker blocker(viewpointList);
        viewpointList->setEditText(Q(line));
    }
    Q_EMIT entryDeleted();
}

void LibraryPanel::EditChosenEntry() {
    const std::string name = ListLineName(viewpointList->currentText().toStdString());
    // Text that names no entry stops here with a message, before any dialog opens.
    const FoundViewpoint found = FindViewpoint(state_.app.library.entries, name);
    if (!found.found) {
        services_.ShowMessage(QStringLiteral("編集するビューポイントをリストから選んでください"));
        return;
    }
    const FieldSlots fields = SplitFields(state_.app.library.entries.Line(found.entry));

    QDialog dialog(form_);
    dialog.setObjectName(QStringLiteral("EditDialog"));
    dialog.setWindowTitle(QStringLiteral("ビューポイントの編集"));
    auto* form = new QFormLayout(&dialog);
    QLineEdit* nameBox = FieldBox(dialog, *form, "EditName", QStringLiteral("地名"), fields[entry_field::name]);
    QLineEdit* readingBox = FieldBox(dialog, *form, "EditReading", QStringLiteral("読み"), fields[entry_field::reading]);
    QLineEdit* descriptionBox =
        FieldBox(dialog, *form, "EditDescription", QStringLiteral("説明"), fields[entry_field::description]);
    QLineEdit* latitudeBox = FieldBox(dialog, *form, "EditLatitude", QStringLiteral("緯度"), fields[entry_field::latitude]);
    QLineEdit* longitudeBox =
        FieldBox(dialog, *form, "EditLongitude", QStringLiteral("経度"), fields[entry_field::longitude]);
    QLineEdit* elevationBox =
        FieldBox(dialog, *form, "EditElevation", QStringLiteral("標高(m)"), fields[entry_field::elevation]);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // A refused edit says why and leaves the dialog open with everything typed.
    std::string newName;
    // Runs on OK while exec() is still running, so the locals captured by reference are still
    // alive. The three position fields are trimmed; name, reading and description are kept as
    // typed.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        RegistrationFields edit;
        edit.name = nameBox->text().toStdString();
        edit.reading = readingBox->text().toStdString();
        edit.description = descriptionBox->text().toStdString();
        edit.latitude = latitudeBox->text().trimmed().toStdString();
        edit.longitude = longitudeBox->text().trimmed().toStdString();
        edit.elevation = elevationBox->text().trimmed().toStdString();
        QApplication::setOverrideCursor(Qt::WaitCursor);  // a moved entry is searched again
        const EditResult result = [&] {
            const auto lock = services_.WaitForLibraryLock(state_.app.library.entries.libraryPath);
            // Today is floored to a whole day number, and the standard search is always used for a
            // moved entry.
            return EditViewpoint(state_.app.library.entries, found.entry, edit, std::floor(services_.Today()), LibraryAlignmentSearch());
        }();
        // The wait cursor is restored before any message is shown.
        QApplication::restoreOverrideCursor();
        if (!result.check.ok()) {
            services_.ShowMessage(Q(*result.check.refusal));
            return;
        }
        if (!result.saved.ok) services_.ReportError(result.saved.error);
        // newName is captured by reference and is read only after exec() returns Accepted.
        newName = result.check.name;
        dialog.accept();
    });
    // Cancel, or closing the dialog, leaves the lists untouched and emits nothing.
    if (dialog.exec() != QDialog::Accepted) return;

    RebuildLists();
    Q_EMIT entryEdited(newName);
}

void LibraryPanel::ExportCalendar() {
    const QString path = services_.AskSaveName(QStringLiteral("tovenka.ics"), QStringLiteral("カレンダーに書き出す"),
                                               QStringLiteral("iCalendar (*.ics)"));
    // An empty path ends the export without writing anything.
    if (path.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);  // every entry's days are searched
    const double today = std::floor(services_.Today());
    // The days of the model chosen under 計算方式 (the precise one's to the second).
    const bool precise = state_.model() == Model::precise;
    // The search function passed in decides which model's days are collected. The same precise
    // flag tells AlignmentCalendar how to write them.
    const CalendarEntries collected = CollectCalendarEntries(
        state_.app.library.entries, today, precise ? PreciseLibraryAlignmentSearch() : LibraryAlignmentSearch());
    const std::string text = AlignmentCalendar(collected.entries, today, precise);
    QApplication::restoreOverrideCursor();
    // Each entry's problem is reported, but the entries that were found are still written.
    for (const auto& problem : collected.problems) services_.ReportError(problem.message);
    // Written whole or not at all: the new file replaces an old one only once it is complete.
    QSaveFile file(path);
    // A failed open, a short write or a failed commit all end with the path and the file's error
    // text. An uncommitted QSaveFile discards its temporary file, so the old file is untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        services_.ShowMessage(QStringLiteral("カレンダーを書き込めませんでした: %1（%2）").arg(path, file.errorString()));
        return;
    }
    // The count is the number of collected entries, not the number of entries in the library.
    services_.ShowMessage(QStringLiteral("%1件のビューポイントのダイヤモンド富士の日をカレンダーに書き出しました: %2")
                    .arg(collected.entries.size())
                    .arg(path));
}

void LibraryPanel::ShowMiniMap(bool reloadFirst) {
    const std::string& path = state_.app.paths.miniMapPagePath;
    // The page is rewritten for the state's current viewpoint on each call.
    const PageWriteResult written =
        WritePage(path, WriteMiniMapPage(state_.app.viewpoint.latitude, state_.app.viewpoint.longitude, state_.LeafletBaseUrl()));
    if (!written.ok()) return;  // the mini-map is a convenience: the view stands without it
    // The page is loaded only online and only when the file exists. With reloadFirst the view's
    // current page is reloaded before the new load.
    if (QFile::exists(QString::fromStdString(path)) && online_) {
        if (reloadFirst) miniMap->triggerPageAction(QWebEnginePage::Reload);
        miniMap->load(QUrl::fromLocalFile(QString::fromStdString(path)));
    }
}

void LibraryPanel::MiniMapLoaded() {
    // The page has been read into the browser: its file is no longer needed.
    DeletePageIfExists(state_.app.paths.miniMapPagePath);
}

void LibraryPanel::ShowListMap() {
    std::vector<RegisteredPoint> points;
    // Every library entry, numbered from 1 up to the count, becomes one point with its name,
    // position and both dates, whatever order the list shows.
    for (int entry = 1; entry <= state_.app.library.entries.libraryCount(); ++entry) {
        const FieldSlots f = SplitFields(state_.app.library.entries.Line(entry));
        points.push_back({f[entry_field::name], f[entry_field::latitude], f[entry_field::longitude], f[entry_field::firstDate], f[entry_field::secondDate]});
    }
    const std::string& path = state_.app.paths.listMapPagePath;
    const PageWriteResult written = WritePage(path, ShowRegisteredPointsMap(points, state_.LeafletBaseUrl()));
    if (!written.ok()) {
        services_.ReportError("登録一覧図を書き込めませんでした: " + path + " " + written.detail);
        return;
    }
    // The page opens in the desktop's default handler for the file, outside this window.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

std::string LibraryPanel::NextMoonDayText() {
    // There is no line for the sun, or for an entry whose fields are incomplete.
    if (state_.body() != Body::moon || !state_.entry.complete) return {};
    const PreciseAim& aim = state_.PreciseAimFor({state_.entry.latitude, state_.entry.longitude, state_.entry.elevation});
    // The moon days are prepared from today for the entry's own latitude, longitude and elevation.
    return NextMoonDayLine(PrepareDayList(Body::moon, aim, services_.Today()), services_.Today());
}

}  // namespace tovenka
