// TForm1: editing the chosen entry in place, and writing the coming alignment days as an
// iCalendar file.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QSaveFile>
#include <QSignalBlocker>
#include <cmath>

#include "app/window/tform1.h"
#include "library/alignment_calendar.h"
#include "library/entry_fields.h"
#include "library/library_edits.h"
#include "library/precise_library_search.h"
#include "library/split_fields.h"
#include "library/viewpoint_lookup.h"

namespace tovenka {
namespace {

// A short local helper for turning library text into Qt strings.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The edit box of one field, named after it so that tests can fill it.
QLineEdit* FieldBox(QDialog& dialog, QFormLayout& form, const char* name, const QString& label, const std::string& text) {
    // The box belongs to the dialog and goes with it; its object name is how tests find and fill
    // it.
    auto* box = new QLineEdit(Q(text), &dialog);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumWidth(300);
    form.addRow(label, box);
    return box;
}

}  // namespace

void TForm1::Button44Click() {
    // The combo's line is reduced to the entry's name before the lookup; an unknown name stops
    // here with a message.
    const std::string name = ListLineName(ComboBox3->currentText().toStdString());
    const FoundViewpoint found = FindViewpoint(state_.library.entries, name);
    if (!found.found) {
        ShowMessage(QStringLiteral("編集するビューポイントをリストから選んでください"));
        return;
    }
    // Each box is prefilled from the entry's own line, split into its field slots.
    const FieldSlots fields = SplitFields(state_.library.entries.Line(found.entry));

    QDialog dialog(this);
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
    // Accept is not tied straight to dialog.accept, so a refused edit keeps the dialog and what
    // was typed.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        RegistrationFields edit;
        edit.name = nameBox->text().toStdString();
        edit.reading = readingBox->text().toStdString();
        edit.description = descriptionBox->text().toStdString();
        // Only the numeric fields are trimmed; name, reading and description keep their spaces.
        edit.latitude = latitudeBox->text().trimmed().toStdString();
        edit.longitude = longitudeBox->text().trimmed().toStdString();
        edit.elevation = elevationBox->text().trimmed().toStdString();
        QApplication::setOverrideCursor(Qt::WaitCursor);  // a moved entry is searched again
        const EditResult result = [&] {
            const auto lock = WaitForLibraryLock(state_.library.entries.libraryPath);
            // The day is floored to a whole date value, e.g. 45000.7 becomes 45000, before the
            // moved entry's days are searched.
            return EditViewpoint(state_.library.entries, found.entry, edit, std::floor(Today()), LibraryAlignmentSearch());
        }();
        // The cursor is restored before any message so a message box never shows the wait cursor.
        QApplication::restoreOverrideCursor();
        if (!result.check.ok()) {
            ShowMessage(Q(*result.check.refusal));
            return;
        }
        // A failed save is reported but the edit still counts as accepted and the dialog closes.
        if (!result.saved.ok) ReportError(result.saved.error);
        newName = result.check.name;
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted) return;

    // The lists are rebuilt before the lookup so the entry's new name and first date are found.
    RebuildLists();
    const FoundViewpoint edited = FindViewpoint(state_.library.entries, newName);
    {
        // The blocker keeps the combo's change signals quiet while its text is set; the view is
        // redrawn once, below.
        const QSignalBlocker blocker(ComboBox3);
        ComboBox3->setEditText(Q(SelectionLine(newName, edited.firstDate, SelectionForm::AfterDeletion)));
    }
    // Cleared so that the edited entry is shown in its plain view.
    state_.sun.alignmentViewActive = false;
    ShowViewpointAndMiniMap();
}

void TForm1::Button45Click() {
    const QString suggested = Q(environment_.documentsFolder) + QStringLiteral("/tovenka.ics");
    // Tests supply saveNameSink; otherwise the user picks the file in a dialog starting at the
    // documents folder.
    const QString path = saveNameSink ? saveNameSink(suggested)
                                      : QFileDialog::getSaveFileName(this, QStringLiteral("カレンダーに書き出す"), suggested,
                                                                     QStringLiteral("iCalendar (*.ics)"));
    // An empty name, from the dialog or the sink, cancels without writing.
    if (path.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);  // every entry's days are searched
    const double today = std::floor(Today());
    // The days of the model chosen under 計算方式 (the precise one's to the second).
    const bool precise = window_.model() == Model::precise;
    const CalendarEntries collected = CollectCalendarEntries(
        state_.library.entries, today, precise ? PreciseLibraryAlignmentSearch() : LibraryAlignmentSearch());
    const std::string text = AlignmentCalendar(collected.entries, today, precise);
    QApplication::restoreOverrideCursor();
    // Entries whose days could not be found are reported after the cursor is restored, and the
    // file is still written with the rest.
    for (const auto& problem : collected.problems) ReportError(problem.message);
    // Written whole or not at all: the new file replaces an old one only once it is complete.
    QSaveFile file(path);
    // A short write counts as failure as well; without a commit any old file at the path stays as
    // it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        ShowMessage(QStringLiteral("カレンダーを書き込めませんでした: %1（%2）").arg(path, file.errorString()));
        return;
    }
    // The count is of the entries collected, not of the days written.
    ShowMessage(QStringLiteral("%1件のビューポイントのダイヤモンド富士の日をカレンダーに書き出しました: %2")
                    .arg(collected.entries.size())
                    .arg(path));
}

}  // namespace tovenka
