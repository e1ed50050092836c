// The real window on a temporary program folder, documents folder and settings, with "today"
// fixed and the network forced off.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QMessageBox>
#include <QTimer>
#include <QWebEngineView>
#include <memory>

#include "app/window/view/ring_shape.h"
#include "app/window/application_setup.h"
#include "app/window/shared/japanese_look.h"
#include "test_form.h"
#include "base/date_value.h"
#include "library/cp932_text.h"
#include "library/split_fields.h"
#include "library/viewpoint_library.h"

using namespace tovenka;

// Qt Test runs init before each private slot, so every test starts with an empty program folder,
// cleared settings, no data folder and reset sinks; the library is either written by the window at
// its first start or by WriteLibrary before Start.
class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    QString dataFolder_;  // the user's data folder the window may move the library to; empty: none
    QStringList messages_;
    bool answer_ = true;

    // online defaults to 0, so the window starts offline unless a test asks otherwise; dataFolder
    // is empty unless the test set dataFolder_.
    WindowEnvironment Environment(int online = 0) const {
        WindowEnvironment e;
        e.programFolder = (folder_->path() + "/program/").toStdString();
        e.dataFolder = dataFolder_.toStdString();
        e.documentsFolder = (folder_->path() + "/documents").toStdString();
        e.today = EncodeDate(2026, 12, 13);
        e.onlineOverride = online;
        return e;
    }

    // The callback sets the sinks early enough that messages raised while the window starts are
    // collected, as the library tests count them right after Start.
    std::unique_ptr<TestForm> Start(int online = 0) {
        auto form = std::make_unique<TestForm>(Environment(online), nullptr, [this](TForm1& f) {
            f.messageSink = [this](const QString& text) { messages_ << text; };
            f.questionSink = [this](const QString& text) {
                messages_ << text;
                return answer_;
            };
        });
        form->show();
        return form;
    }

    // Splits the raw bytes at each newline and parses each line on its own, keeping the first
    // entry's text; empty pieces, such as the one after the final newline, are skipped.
    QStringList LibraryLines() const {
        QFile file(folder_->path() + "/program/location.csv");
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty()) lines << QString::fromStdString(ParseLibraryBytes(line.toStdString()).at(0).text);
        }
        return lines;
    }

    static QString SelectLine(TestForm& form, const QString& name) {
        // The list's lines start with the entry's name and go on with more text, so the first line
        // starting with the name is taken; an unknown name gives an empty string.
        for (int i = 0; i < form.ComboBox3->count(); ++i) {
            if (form.ComboBox3->itemText(i).startsWith(name)) return form.ComboBox3->itemText(i);
        }
        return {};
    }

    // With TOVENKA_SCREENSHOT_DIR set, the window's client area is kept as a PNG there.
    static void SaveScreenshot(TestForm& form, const char* name) {
        // Without the variable nothing is saved, so normal runs write no files.
        const QString folder = qEnvironmentVariable("TOVENKA_SCREENSHOT_DIR");
        if (folder.isEmpty()) return;
        // Lets pending layout and paint events run so the grab shows the current state.
        QApplication::processEvents();
        form.grab().save(folder + "/" + name);
    }

    // The texts that do not fit the box they are shown in, as "name: text".
    static QStringList ClippedTexts(const QWidget& form) {
        // Goes over every visible descendant and applies a per-type fit rule; a text that is too
        // long or covered by a later sibling is reported.
        QStringList clipped;
        for (QWidget* w : form.findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            const QFontMetrics m = w->fontMetrics();
            QString text;
            bool fits = true;
            if (auto* label = qobject_cast<QLabel*>(w)) {
                text = label->text();
                // Measured in a large box, so the result is the size the text needs unwrapped,
                // over all its lines.
                const QRect need = m.boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop, text);
                fits = text.isEmpty() || label->wordWrap() ||
                       (need.width() <= label->contentsRect().width() && need.height() <= label->contentsRect().height());
                // For word-wrapped labels the earlier result is replaced: the height the label
                // needs at its width must not exceed its height.
                if (label->wordWrap()) fits = label->heightForWidth(label->width()) <= label->height();
                // Nor may a control made after it (so lying above it) cover the caption's end.
                const QRect shown(label->pos(), need.size());
                // Children are kept in creation order, so siblings after the label were made later
                // and are drawn above it.
                const QObjectList& siblings = label->parent()->children();
                // The continue also skips the report below, so Label14 is never listed, whatever
                // its text.
                if (label->objectName() == "Label14") continue;  // the lens box sits in its caption's gap
                for (qsizetype i = siblings.indexOf(label) + 1; fits && i < siblings.size(); ++i) {
                    const auto* sibling = qobject_cast<QWidget*>(siblings[i]);
                    // Any visible later sibling overlapping the text's area counts as covering it;
                    // an empty text is never covered.
                    fits = !(sibling && sibling->isVisible() && !text.isEmpty() && sibling->geometry().intersects(shown));
                }
            } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                // The editable list's own line edit is skipped; its parent is the combo box.
                if (qobject_cast<QComboBox*>(edit->parent()) && qobject_cast<QComboBox*>(edit->parent())->objectName() == "ComboBox3")
                    continue;  // the list's lines are long by design
                text = edit->text();
                const int frame = edit->hasFrame() ? w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) : 0;
                // E.g. a 100 px box with a 2 px frame leaves 100 - 4 - 4 = 92 px for the text.
                fits = m.horizontalAdvance(text) <= edit->width() - 2 * frame - 4;  // 2 px margins each side
            } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
                text = combo->currentText();
                // A fixed list fits when its size hint, which allows for its longest item, is no
                // wider than the box.
                fits = combo->sizeHint().width() <= combo->width();
            } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !qobject_cast<QToolButton*>(w)) {
                text = button->text();
                // The & that marks a shortcut is not drawn, so it is removed before measuring;
                // push buttons get 4 px of slack, other buttons 20.
                fits = m.horizontalAdvance(QString(text).remove('&')) + (qobject_cast<QPushButton*>(w) ? 4 : 20) <= button->width();
            }
            if (!fits) clipped << w->objectName() + ": " + text;
        }
        return clipped;
    }

    // Moves the mouse over the window to a point of the track and returns that point's index.
    static int PointAtTrack(TestForm& form) {
        // Takes the first track point inside x 141 to 859 and y 61 to 299, or the last point if
        // none is, and moves the mouse to its x at y 10; the read-out follows the mouse's x.
        const Track& track = form.track();
        int k = 0;
        while (k + 1 < track.trackCount && !(track.trackX[k] > 140 && track.trackX[k] < 860 && track.trackY[k] > 60 &&
                                             track.trackY[k] < 300))
            ++k;
        QMouseEvent move(QEvent::MouseMove, QPointF(track.trackX[k], 10), form.mapToGlobal(QPointF(track.trackX[k], 10)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the move at once, so the read-out is updated when this returns.
        QApplication::sendEvent(&form, &move);
        return k;
    }

    static void Choose(TestForm& form, const QString& name) {
        // Finds the list line for the name, sets it as the current text, then runs the window's
        // change handler as a user's choice would.
        const QString line = SelectLine(form, name);
        // A failed check here returns only from Choose, so the calling test goes on and fails at
        // its next check.
        QVERIFY2(!line.isEmpty(), qPrintable(name));
        form.ComboBox3->setCurrentText(line);
        form.ComboBox3Change();
    }

private Q_SLOTS:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        // Only an empty program folder, without Leaflet; these tests do not load the picker page.
        QDir().mkpath(folder_->path() + "/program");
        QSettings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka")).clear();
        messages_.clear();
        answer_ = true;
        // No data folder unless a test sets one.
        dataFolder_.clear();
    }

    // Converts UTF-8 text to CP932 bytes and writes it as the library; it must run before Start to
    // be read at start-up, and returns void because QVERIFY returns from the function.
    void WriteLibrary(const std::string& utf8Lines) const {
        QFile file(folder_->path() + "/program/location.csv");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(EncodeCp932(utf8Lines).bytes));
    }

    void firstStartWritesTheBuiltInRowsWithTheirNextDays() {
        // The first start on an empty folder writes the six built-in entries, each with its next
        // day.
        auto form = Start();
        const QStringList lines = LibraryLines();
        // Six built-in rows.
        QCOMPARE(lines.size(), 6);
        const double today = EncodeDate(2026, 12, 13);
        for (const QString& line : lines) {
            const FieldSlots f = SplitFields(line.toStdString());
            // The eighth field holds the entry's first coming day; a row without a readable date
            // fails here.
            const auto first = ParseShortDate(f[7]);
            QVERIFY2(first, qPrintable(line));
            const double date = EncodeDate(first->year, first->month, first->day);
            // Dates are serial day numbers, so the bounds are a week before and 361 days after the
            // fixed today.
            QVERIFY2(date >= today - 7 && date <= today + 361, qPrintable(line));
        }
        // Listed by reading, kana order: イナムラガサキ comes first, ヒルガダケ last.
        QCOMPARE(form->ComboBox3->count(), 6);
        QVERIFY(form->ComboBox3->itemText(0).startsWith(QStringLiteral("稲村ガ崎")));
        QVERIFY(form->ComboBox3->itemText(5).startsWith(QStringLiteral("蛭ヶ岳(丹沢山)")));
        // The first start has RadioButton5 checked.
        QVERIFY(form->RadioButton5->isChecked());
        // The view of the current entry is drawn at start.
        QVERIFY(!form->viewPicture().isNull());
        QVERIFY(messages_.isEmpty());
    }

    void choosingAnEntryShowsItsTextsAndDrawsItsView() {
        // Choosing an entry fills the three-line label and draws its view with the summit near the
        // middle.
        auto form = Start();
        Choose(*form, QStringLiteral("田貫湖キャンプ場"));
        QCOMPARE(form->state().viewpoint.name, std::string("田貫湖キャンプ場"));
        // The label's lines are separated by CRLF.
        const QStringList label = form->Label12->text().split(QStringLiteral("\r\n"));
        QCOMPARE(label.size(), 3);
        QCOMPARE(label[0], QStringLiteral("( タヌキコキャンプジョウ / 静岡県富士宮市猪之頭２９２９ )"));
        QCOMPARE(label[1], QStringLiteral("緯度= 35.345874  / 経度= 138.558364  / 標高= 669m"));
        QVERIFY(label[2].startsWith(QStringLiteral("富士山までの距離= 16Km / 方位= 83度")));
        // The summit stands in the middle column, east of the lake.
        QCOMPARE(form->state().terrain.view.viewWidth, 1017);
        // The view's height is 588 - 234 = 354 pixels.
        QCOMPARE(form->state().terrain.view.viewHeight, 588 - 234);
        // The computed summit azimuth lies between 80 and 90, matching the 83 degrees in the
        // label.
        QVERIFY(form->state().terrain.view.summitAzimuth > 80 && form->state().terrain.view.summitAzimuth < 90);
        QVERIFY(form->Panel8->isVisible());
    }

    void sunriseAndSunsetForTodayAndAnotherDay() {
        auto form = Start();
        Choose(*form, QStringLiteral("田貫湖キャンプ場"));
        // Button39 opens the day information panel with the calendar.
        form->Button39->click();
        QVERIFY(form->Panel6->isVisible());
        QVERIFY(form->MonthCalendar1->isVisible());
        QCOMPARE(form->Label23->text(), QStringLiteral("2026/12/13の日出没"));
        QVERIFY(form->Label24->text().startsWith(QStringLiteral("日の出： 6:")));
        QVERIFY(form->Label25->text().startsWith(QStringLiteral("日の入： 16:")));
        const QString winterSunset = form->Label25->text();
        // setSelectedDate in code does not emit the calendar's click signal, so the handler is run
        // by hand on the next line.
        form->MonthCalendar1->setSelectedDate(QDate(2027, 6, 21));
        form->MonthCalendar1Click();
        QCOMPARE(form->Label23->text(), QStringLiteral("2027/06/21の日出没"));
        QVERIFY(form->Label25->text().startsWith(QStringLiteral("日の入： 19:")));
        // The summer sunset must differ from the winter one.
        QVERIFY(form->Label25->text() != winterSunset);
    }

    void alignmentDaysAndReadingTheTimeOffTheTrack() {
        // Searches the days, checks that they are stored in the library, then reads times off the
        // track by moving the mouse and switches day and overlay.
        auto form = Start();
        Choose(*form, QStringLiteral("田貫湖キャンプ場"));
        // Button10 searches the alignment days; no message may come up.
        form->Button10->click();
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(" | ")));
        // Sunrise over the summit in April and August.
        QVERIFY(form->ComboBox1->isVisible());
        // Two sunrise days over the summit, one in April and one in August.
        QCOMPARE(form->ComboBox1->count(), 2);
        QVERIFY(form->ComboBox1->itemText(0).startsWith(QStringLiteral("2027/04/")));
        QVERIFY(form->ComboBox1->itemText(1).startsWith(QStringLiteral("2027/08/")));
        QCOMPARE(form->state().sun.sunOverlayShown, 1);
        QVERIFY(form->Button11->isEnabled());
        const Track& track = form->track();
        // riseMode 1 is the sunrise side.
        QCOMPARE(track.riseMode, 1);
        QCOMPARE(track.trackInView, 1);
        SaveScreenshot(*form, "window-alignment.png");
        // The entry keeps the days found.
        bool stored = false;
        // The entry's line ends with the two found days, exactly as the list shows them.
        for (const QString& line : LibraryLines()) {
            if (line.startsWith(QStringLiteral("田貫湖キャンプ場,")))
                stored = line.endsWith(form->ComboBox1->itemText(0) + "," + form->ComboBox1->itemText(1));
        }
        QVERIFY(stored);

        // The mouse at a step's own x reads that step's time exactly; halfway, the time between.
        int k = 0;
        // Finds the first step right of x 40, within y 40 to 300, whose next step lies further
        // right, so a midpoint between them is a real in-between position.
        while (k + 1 < track.trackCount && !(track.trackX[k] > 40 && track.trackY[k] > 40 && track.trackY[k] < 300 &&
                                             track.trackX[k + 1] > track.trackX[k]))
            ++k;
        // Such a step must exist and must not be the last.
        QVERIFY(k + 1 < track.trackCount);
        const auto moveTo = [&](int x, int y) {
            QMouseEvent move(QEvent::MouseMove, QPointF(x, y), form->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(form.get(), &move);
        };
        moveTo(track.trackX[k], 10);
        QVERIFY(form->Memo2->isVisible());
        QVERIFY(form->Shape1->isVisible());
        const int s = track.trackSeconds[k];
        // The read-out is the day, two spaces and H:MM:SS; e.g. 22062 s gives 6:07:42, since 22062
        // / 3600 = 6, 22062 / 60 % 60 = 7 and 22062 % 60 = 42.
        const QString expected = form->ComboBox1->itemText(0) + "  " +
                                 QString::asprintf("%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
        QCOMPARE(form->Memo2->text(), expected);
        // The integer midpoint of the two steps' x.
        const int mid = (track.trackX[k] + track.trackX[k + 1]) / 2;
        moveTo(mid, 10);
        const int between = form->scrub().seconds;
        // Between two steps the time is interpolated, strictly between their seconds.
        QVERIFY(between > track.trackSeconds[k] && between < track.trackSeconds[k + 1]);
        // Over the control panel the read-out goes away.
        moveTo(mid, form->state().terrain.view.viewHeight + 5);
        QVERIFY(!form->Memo2->isVisible());

        // Another of the days from the list, then hiding the sun again.
        form->ComboBox1->setCurrentIndex(1);
        // The list's handler is run by hand, as a user's pick in the list would.
        form->ComboBox1Click();
        QCOMPARE(FormatShortDate(form->state().sun.selectedDate), form->ComboBox1->itemText(1).toStdString());
        // Button11 hides the sun overlay and the day list and enables the search button again.
        form->Button11->click();
        QCOMPARE(form->state().sun.sunOverlayShown, 0);
        QVERIFY(!form->ComboBox1->isVisible());
        QVERIFY(form->Button10->isEnabled());
    }

    static QStringList DayList(const TestForm& form) {
        // The day list's lines in order.
        QStringList days;
        for (int i = 0; i < form.ComboBox1->count(); ++i) days << form.ComboBox1->itemText(i);
        return days;
    }

    // 計算方式 and 天体 lie clear of every control of the band and of the register panel; 標準 and
    // 太陽 at the first start, and the choices made are there again at the next.
    void theModelAndBodyChoicesAreRememberedAtTheNextStart() {
        {
            // The first start has the standard model and the sun; each choice panel must lie clear
            // of every other child of Panel4 and of the register panel, and no text may be
            // clipped.
            auto form = Start();
            QVERIFY(form->ModelStandard->isChecked());
            QVERIFY(!form->ModelPrecise->isChecked());
            QVERIFY(form->BodySun->isChecked());
            QVERIFY(!form->BodyMoon->isChecked());
            for (QFrame* panel : {form->ModelPanel, form->BodyPanel}) {
                QVERIFY(panel->isVisible());
                // Positions are mapped into the form's coordinates, so controls with different
                // parents can be compared.
                const QRect place(panel->mapTo(form.get(), QPoint(0, 0)), panel->size());
                QList<QWidget*> controls{form->Panel7};
                for (QObject* child : form->Panel4->children()) {
                    if (auto* w = qobject_cast<QWidget*>(child); w && w != panel) controls << w;
                }
                for (QWidget* w : controls) {
                    const QRect box(w->mapTo(form.get(), QPoint(0, 0)), w->size());
                    QVERIFY2(!box.intersects(place), qPrintable(panel->objectName() + " " + w->objectName()));
                }
            }
            QVERIFY2(ClippedTexts(*form).isEmpty(), qPrintable(ClippedTexts(*form).join(" | ")));
            form->ModelPrecise->click();
            form->BodyMoon->click();
            // The form is closed here and destroyed at the brace, before the next start reads the
            // settings.
            form->close();
        }
        {
            // The second start must show the choices made in the first.
            auto again = Start();
            QVERIFY(again->ModelPrecise->isChecked());
            QVERIFY(again->BodyMoon->isChecked());
            // Choosing standard and sun again must be remembered just the same, as the third start
            // checks.
            again->ModelStandard->click();
            again->BodySun->click();
            again->close();
        }
        auto third = Start();
        QVERIFY(third->ModelStandard->isChecked());
        QVERIFY(third->BodySun->isChecked());
    }

    // 月 for 田貫湖キャンプ場: the viewpoint's next moon day under its texts; the moon days with
    // their phase in the list and marked on the calendar, the library's dates left as they are;
    // the full moon of 2027/10/15 rising on the skyline's top at 17:40:41, its discs lit, read
    // to the second with its lit part; moonrise and moonset beside the day's sunrise and sunset.
    // Back on 太陽 everything is the sun's again.
    void moonDaysTrackReadOutAndMoonrise() {
        // Switches to the moon for one entry and checks the label's extra line, the day list and
        // its calendar marks, the library kept unchanged, the track at one moon day, the moonrise
        // line, a crescent for another entry, and the return to the sun.
        auto form = Start();
        Choose(*form, QStringLiteral("田貫湖キャンプ場"));
        QCOMPARE(form->Label12->text().split(QStringLiteral("\r\n")).size(), 3);
        // With the moon, the entry's label gets a fourth line with its next moon day.
        form->BodyMoon->click();
        QStringList info = form->Label12->text().split(QStringLiteral("\r\n"));
        QCOMPARE(info.size(), 4);
        QVERIFY2(info[3].contains(QRegularExpression("^次のパール富士： 20\\d\\d/\\d\\d/\\d\\d \\d+:\\d\\d:\\d\\d \\S+ \\d+%$")),
                 qPrintable(info[3]));
        QVERIFY2(ClippedTexts(*form).isEmpty(), qPrintable(ClippedTexts(*form).join(" | ")));

        QFile file(folder_->path() + "/program/location.csv");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The library's bytes before the moon search, to show the moon days are not written to it.
        const QByteArray before = file.readAll();
        file.close();
        form->Button10->click();
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(" | ")));
        // The moon's list is captioned as precise although the standard model is chosen here.
        QCOMPARE(form->Label21->text(), QStringLiteral("パール富士が見える日（精密）"));
        const QStringList days = DayList(*form);
        const QString full = QStringLiteral("2027/10/15 17:40:41 満月 100%");
        QVERIFY2(days.contains(full), qPrintable(days.join(" | ")));
        // The label's next day is the list's first.
        QCOMPARE(info[3], QStringLiteral("次のパール富士： ") + days[0]);  // the first lies after today
        // Each listed day is bold on the calendar with its full line as tooltip.
        for (const QString& day : days) {
            const QDate date = QDate::fromString(day.left(10), QStringLiteral("yyyy/MM/dd"));
            QCOMPARE(form->MonthCalendar1->dateTextFormat(date).fontWeight(), int(QFont::Bold));
            QCOMPARE(form->MonthCalendar1->dateTextFormat(date).toolTip(), day);
        }
        QVERIFY(form->ComboBox1->geometry().right() < form->width());
        QVERIFY(!form->ComboBox1->geometry().intersects(form->MonthCalendar1->geometry()));
        QVERIFY2(ClippedTexts(*form).isEmpty(), qPrintable(ClippedTexts(*form).join(" | ")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The library file is byte for byte what it was.
        QCOMPARE(file.readAll(), before);
        file.close();

        // Picking the full moon from the list also selects its date on the calendar.
        form->ComboBox1->setCurrentIndex(days.indexOf(full));
        form->ComboBox1Click();
        QCOMPARE(form->MonthCalendar1->selectedDate(), QDate(2027, 10, 15));
        const Track& track = form->track();
        QCOMPARE(track.riseMode, 1);
        QCOMPARE(track.trackInView, 1);
        int k = 0;
        while (k < track.trackCount && track.trackSeconds[k] != 17 * 3600 + 40 * 60 + 41) ++k;
        // The listed second is on the track and is not its last step.
        QVERIFY(k + 1 < track.trackCount);
        // At that second the moon's centre is within 3 px of the drawn summit's top.
        QVERIFY(std::abs(track.trackY[k] - form->state().terrain.view.summitTopY) <= 3);
        // The next disc, clear of the summit's mark: its centre pale yellow over the picture.
        const QRgb lit = form->PresentedPicture().pixel(track.trackX[k + 1], track.trackY[k + 1]);
        QVERIFY2(qRed(lit) > 240 && qGreen(lit) > 230 && qBlue(lit) < 220, qPrintable(QString::number(lit, 16)));
        QMouseEvent move(QEvent::MouseMove, QPointF(track.trackX[k], 10), form->mapToGlobal(QPointF(track.trackX[k], 10)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &move);
        QVERIFY(form->Memo2->isVisible());
        // The moon read-out is the day, the time and the lit percentage, each after one space.
        QCOMPARE(form->Memo2->text(), QStringLiteral("2027/10/15 17:40:41 100%"));
        QVERIFY2(ClippedTexts(*form).isEmpty(), qPrintable(ClippedTexts(*form).join(" | ")));
        SaveScreenshot(*form, "window-moon.png");

        // Opens the day information panel, where the moon lines appear beside the sun's.
        form->Button39->click();
        QVERIFY(form->Panel6->isVisible());
        QVERIFY(form->MoonriseLabel->isVisible());
        form->MonthCalendar1->setSelectedDate(QDate(2027, 10, 15));
        form->MonthCalendar1Click();
        // Moonrise to the second, with its azimuth in the tooltip.
        QCOMPARE(form->MoonriseLabel->text(), QStringLiteral("月の出 16:34:33"));
        QCOMPARE(form->MoonriseLabel->toolTip(), QStringLiteral("方位 75度"));
        QVERIFY(form->MoonsetLabel->text().startsWith(QStringLiteral("月の入 ")));
        QVERIFY(form->Label24->text().startsWith(QStringLiteral("日の出： 5:")));
        // The panel may overlap neither the calendar, nor the body panel, nor Panel10, and must
        // end inside the window.
        QVERIFY(!form->Panel6->geometry().intersects(form->MonthCalendar1->geometry()));
        QVERIFY(form->Panel6->geometry().right() < form->width());
        for (QWidget* w : {static_cast<QWidget*>(form->BodyPanel), static_cast<QWidget*>(form->Panel10)}) {
            QVERIFY2(!form->Panel6->geometry().intersects(w->geometry()), qPrintable(w->objectName()));
        }
        QVERIFY2(ClippedTexts(*form).isEmpty(), qPrintable(ClippedTexts(*form).join(" | ")));
        SaveScreenshot(*form, "window-moonrise.png");

        // Kugenuma's long lens: the crescent of 2027/08/04 setting beside the top, its discs
        // dark but for the lit edge.
        Choose(*form, QStringLiteral("鵠沼海岸"));
        // Searches that entry's days with the moon still chosen, then shows one day picked on the
        // calendar.
        form->Button10->click();
        form->MonthCalendar1->setSelectedDate(QDate(2027, 8, 4));
        form->MonthCalendar1Click();
        const Track& crescent = form->track();
        // riseMode 0 is the setting side.
        QCOMPARE(crescent.riseMode, 0);
        QCOMPARE(crescent.trackInView, 1);
        // The long lens makes the discs larger than 10 px in radius.
        QVERIFY(crescent.radiusPixels > 10);
        // A disc of the crescent is dark at its centre: low red and green.
        const QRgb dark = form->PresentedPicture().pixel(crescent.trackX[2], crescent.trackY[2]);
        QVERIFY2(qRed(dark) < 100 && qGreen(dark) < 100, qPrintable(QString::number(dark, 16)));
        SaveScreenshot(*form, "window-moon-crescent.png");

        // Back on the sun the moon label goes, the panel returns to its sun-only place and size,
        // and the entry's label to three lines.
        form->BodySun->click();
        QVERIFY(!form->MoonriseLabel->isVisible());
        QCOMPARE(form->Panel6->geometry(), QRect(832, 0, 170, 46));
        QCOMPARE(form->Label12->text().split(QStringLiteral("\r\n")).size(), 3);
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(" | ")));
    }

    // 精密 for a built-in viewpoint: the best day of each run from the precise model at the second
    // (the skyline's top, Kengamine, lies south of the summit point the program's own days aim
    // at: 04/22 and 08/22 there), the caption saying so, the track through that second, and the
    // library's dates left as they are.
    void preciseDaysTrackAndReadOutForABuiltInViewpoint() {
        // With the precise model chosen first, searches a built-in entry's days and checks the
        // exact seconds, the caption, the calendar, the unchanged library, the track, the
        // read-out, the second day and the calendar export.
        auto form = Start();
        form->ModelPrecise->click();
        Choose(*form, QStringLiteral("田貫湖キャンプ場"));
        QFile file(folder_->path() + "/program/location.csv");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        form->Button10->click();
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(" | ")));
        // Exactly these two days, each to the second.
        QCOMPARE(DayList(*form), (QStringList{QStringLiteral("2027/04/20 6:07:42"), QStringLiteral("2027/08/24 6:11:15")}));
        QCOMPARE(form->Label21->text(), QStringLiteral("ﾀﾞｲﾔﾓﾝﾄﾞ富士が見える日（精密）"));
        // The first day is selected on the calendar.
        QCOMPARE(form->MonthCalendar1->selectedDate(), QDate(2027, 4, 20));
        QVERIFY(form->ComboBox1->isVisible());
        QVERIFY(!form->ComboBox1->geometry().intersects(form->MonthCalendar1->geometry()));
        QVERIFY2(ClippedTexts(*form).isEmpty(), qPrintable(ClippedTexts(*form).join(" | ")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The precise days are not written to the library.
        QCOMPARE(file.readAll(), before);
        file.close();

        // A position of the track is the listed second, the next two minutes on; the yellow box
        // over it reads that second.
        const Track& track = form->track();
        QCOMPARE(track.riseMode, 1);
        QCOMPARE(track.trackInView, 1);
        int k = 0;
        while (k < track.trackCount && track.trackSeconds[k] != 6 * 3600 + 7 * 60 + 42) ++k;
        // The listed second is on the track and is not its last step.
        QVERIFY(k + 1 < track.trackCount);
        // From the listed second on, steps are 120 s apart.
        QCOMPARE(track.trackSeconds[k + 1] - track.trackSeconds[k], 120);
        // There the sun's centre stands on the drawn mountain's top, within the top's rounding.
        QVERIFY2(std::abs(track.trackY[k] - form->state().terrain.view.summitTopY) <= 3,
                 qPrintable(QString::number(track.trackY[k]) + " " + QString::number(form->state().terrain.view.summitTopY)));
        QMouseEvent move(QEvent::MouseMove, QPointF(track.trackX[k], 10), form->mapToGlobal(QPointF(track.trackX[k], 10)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &move);
        QVERIFY(form->Memo2->isVisible());
        // The read-out shows the listed second, in the same two-space form as the standard
        // model's.
        QCOMPARE(form->Memo2->text(), QStringLiteral("2027/04/20  6:07:42"));
        QVERIFY2(ClippedTexts(*form).isEmpty(), qPrintable(ClippedTexts(*form).join(" | ")));

        // The other day from the list.
        form->ComboBox1->setCurrentIndex(1);
        // The second day selects its own date in the state and on the calendar.
        form->ComboBox1Click();
        QCOMPARE(FormatShortDate(form->state().sun.selectedDate), std::string("2027/08/24"));
        QCOMPARE(form->MonthCalendar1->selectedDate(), QDate(2027, 8, 24));
        QVERIFY(messages_.isEmpty());

        // The calendar export carries the same seconds.
        const QString path = folder_->path() + "/precise.ics";
        // The save dialog is replaced: whatever name is suggested, this path is used.
        form->saveNameSink = [&](const QString&) { return path; };
        form->Button45->click();
        QFile calendar(path);
        QVERIFY(calendar.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(calendar.readAll());
        // The exported event starts at the same second, in local time with the time zone named.
        QVERIFY(text.contains(QStringLiteral("DTSTART;TZID=Asia/Tokyo:20270420T060742\r\n")));
    }

    // The choice changed while the days are shown searches them again with it; back on 標準 the
    // list, its caption and its box are the program's own again.
    void switchingTheModelWhileTheDaysAreShown() {
        // Searches with the standard model, switches to precise while the list is shown, and back;
        // then the same on the register panel for a typed point.
        auto form = Start();
        Choose(*form, QStringLiteral("鵠沼海岸"));
        form->Button10->click();
        const QStringList standard = DayList(*form);
        const QString caption = form->Label21->text();
        const QRect box = form->ComboBox1->geometry();
        QVERIFY(!standard.isEmpty());
        // The standard caption has no model mark.
        QCOMPARE(caption, QStringLiteral("ﾀﾞｲﾔﾓﾝﾄﾞ富士が見える日"));

        // Changing the model while the days are shown searches them again.
        form->ModelPrecise->click();
        const QStringList precise = DayList(*form);
        QVERIFY(!precise.isEmpty());
        for (const QString& day : precise) {
            // Precise days for this entry are afternoon times from 15 to 19 o'clock, to the
            // second.
            QVERIFY2(day.contains(QRegularExpression("^20\\d\\d/\\d\\d/\\d\\d 1[5-9]:\\d\\d:\\d\\d$")), qPrintable(day));
        }
        QCOMPARE(form->Label21->text(), QStringLiteral("ﾀﾞｲﾔﾓﾝﾄﾞ富士が見える日（精密）"));
        // The mouse on the position of the listed second: the sun on the summit, read to the second.
        const Track& track = form->track();
        // riseMode 0 is the setting side.
        QCOMPARE(track.riseMode, 0);
        // The text after the first space is the time, since a precise line is the date, one space
        // and the time.
        const QString listed = precise[0].section(' ', 1);
        int k = 0;
        while (k < track.trackCount && QString::fromStdString(FormatLongTime(track.trackSeconds[k] / 86400.0)) != listed) ++k;
        // Some step of the track falls on exactly the listed second.
        QVERIFY2(k < track.trackCount, qPrintable(listed));
        const QPoint at(track.trackX[k], track.trackY[k]);
        QMouseEvent move(QEvent::MouseMove, at, form->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &move);
        QVERIFY(form->Memo2->isVisible());
        // The read-out is the day, two spaces and the listed time.
        QCOMPARE(form->Memo2->text(), precise[0].section(' ', 0, 0) + "  " + listed);
        QVERIFY2(ClippedTexts(*form).isEmpty(), qPrintable(ClippedTexts(*form).join(" | ")));
        SaveScreenshot(*form, "window-precise.png");

        form->ModelStandard->click();
        // Back on standard, the list, its caption and its box are the same as before the switch.
        QCOMPARE(DayList(*form), standard);
        QCOMPARE(form->Label21->text(), caption);
        QCOMPARE(form->ComboBox1->geometry(), box);

        // The same on the register panel, for a point typed in.
        form->Edit2->setText(QStringLiteral("35.315790"));
        form->Edit3->setText(QStringLiteral("139.465682"));
        form->Edit21->setText(QStringLiteral("4"));
        // Button41 opens the register panel with the typed point, and Button9 then shows its days
        // there.
        form->Button41->click();
        form->Button9->click();
        QVERIFY(form->Panel7->isVisible());
        QCOMPARE(DayList(*form), standard);
        form->ModelPrecise->click();
        QCOMPARE(DayList(*form), precise);
        form->ModelStandard->click();
        QCOMPARE(DayList(*form), standard);
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(" | ")));
    }

    void deletingAnEntryRewritesTheFile() {
        // Deleting asks once with the entry's name, rewrites the file without it, and makes the
        // file's first entry current.
        auto form = Start();
        Choose(*form, QStringLiteral("スカイツリー第1展望台"));
        answer_ = true;
        form->Button12->click();
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0], QStringLiteral("スカイツリー第1展望台を削除します。よろしいですか？"));
        const QStringList lines = LibraryLines();
        // Five of the six built-in rows remain.
        QCOMPARE(lines.size(), 5);
        for (const QString& line : lines) QVERIFY(!line.startsWith(QStringLiteral("スカイツリー第1展望台,")));
        QCOMPARE(form->ComboBox3->count(), 5);
        // The file's first entry becomes current.
        QCOMPARE(form->state().viewpoint.name, std::string("鵠沼海岸"));

        // Answering no leaves the file with its five rows.
        answer_ = false;  // "No" keeps everything
        form->Button12->click();
        QCOMPARE(LibraryLines().size(), 5);
    }

    void theRememberedViewpointComesBack() {
        {
            // The chosen entry is stored when the window closes and destroys at the brace.
            auto form = Start();
            Choose(*form, QStringLiteral("蛭ヶ岳(丹沢山)"));
            form->close();
        }
        auto again = Start();
        // The next start opens on that entry, in the state and in the list.
        QCOMPARE(again->state().viewpoint.name, std::string("蛭ヶ岳(丹沢山)"));
        QVERIFY(again->ComboBox3->currentText().startsWith(QStringLiteral("蛭ヶ岳(丹沢山)")));
    }

    // Markup in library texts is shown as the text it is: in every label and message box.
    void libraryTextsShowAsPlainText() {
        // The first row carries markup in its reading and third field; the second has markup where
        // the latitude should be, so it cannot be read and is reported.
        WriteLibrary("斜体の説明,<b>よみ</b>,<i>斜体</i> &amp; 海,35.345873,138.558366,669,2030/01/01\r\n"
                     "赤い見出し,よみ,x,<h1 style='color:red'>Red</h1><a href='http://example.invalid/'>link</a>,139,1,\r\n");
        auto form = Start();
        // The one start-up message names the unreadable row and shows its markup literally.
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains(QStringLiteral("<h1 style='color:red'>Red</h1>")), qPrintable(messages_[0]));
        // Every label is set to plain text, so no markup is ever rendered.
        for (QLabel* label : form->findChildren<QLabel*>()) {
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
        }
        Choose(*form, QStringLiteral("斜体の説明"));
        QVERIFY(form->Label12->text().startsWith(QStringLiteral("( <b>よみ</b> / <i>斜体</i> &amp; 海 )")));
        // A message box the user would see shows the markup as text.
        form->messageSink = nullptr;
        bool plain = false, seen = false;
        // ShowMessage blocks in the box's own event loop, so a zero-delay timer runs inside it,
        // looks at the modal box and closes it.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen = true;
                plain = box->textFormat() == Qt::PlainText;
                // Accepting the box lets ShowMessage return.
                box->accept();
            }
        });
        form->ShowMessage(QStringLiteral("<h1>見出し</h1>"));
        QVERIFY(seen);
        QVERIFY(plain);
    }

    // However many entries are broken, the start-up shows one message naming the first of them.
    void oneSummaryOfTheEntriesThatCouldNotBeRead() {
        // 201 rows whose latitude is not a number, then one good row.
        std::string lines;
        for (int i = 1; i <= 201; ++i) lines += "壊れた地点" + std::to_string(i) + ",よみ,x,北緯" + std::to_string(i) + ",139,1,\r\n";
        lines += "田貫湖キャンプ場,タヌキコキャンプジョウ,静岡県,35.345873,138.558366,669,\r\n";
        WriteLibrary(lines);
        auto form = Start();
        // One message for all the bad rows, and the window still starts.
        QCOMPARE(messages_.size(), 1);
        const QStringList summary = messages_[0].split(QLatin1Char('\n'));
        // A header, the first five problems, and one line for the rest: 201 - 5 = 196.
        QCOMPARE(summary.size(), 7);
        QCOMPARE(summary[0], QStringLiteral("問題が 201 件ありました:"));
        QCOMPARE(summary[1], QStringLiteral("項目 1「壊れた地点1」: 緯度「北緯1」が数値ではありません"));
        QCOMPARE(summary[5], QStringLiteral("項目 5「壊れた地点5」: 緯度「北緯5」が数値ではありません"));
        QCOMPARE(summary[6], QStringLiteral("…ほか 196 件"));
        // The one readable row becomes the current viewpoint.
        QCOMPARE(form->state().viewpoint.name, std::string("田貫湖キャンプ場"));
        QVERIFY(form->isVisible());
    }

    // A library beside the program that cannot be saved there is read; the user is asked once
    // whether to work on a copy in the data folder, and the answer is kept.
    void aLibraryThatCannotBeSavedWhereItIs() {
        // Runs once answering yes and once no; each time the library beside the program is made
        // read-only and the window is started twice.
        const QString original = folder_->path() + "/program/location.csv";
        const QString data = folder_->path() + "/data";
        dataFolder_ = data;
        const std::string lines = "自分の地点,じぶんのちてん,x,35.345873,138.558366,669,\r\n";
        for (const bool yes : {true, false}) {
            // Each round starts with no stored answer and no data folder.
            QSettings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka")).clear();
            QDir(data).removeRecursively();
            // The file is made writable first, since the previous round left it read-only.
            QFile::setPermissions(original, QFile::ReadOwner | QFile::WriteOwner);
            WriteLibrary(lines);
            // Read-only for owner, group and others.
            QFile::setPermissions(original, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);  // 0444
            // Reads the original's bytes once, to check that no start changes them.
            const QByteArray before = [&] {
                QFile f(original);
                f.open(QIODevice::ReadOnly);
                return f.readAll();
            }();
            for (int start = 0; start < 2; ++start) {
                messages_.clear();
                answer_ = yes;
                auto form = Start();
                if (start == 0) {
                    // The first start asks one question, which names the read-only state and the
                    // data folder.
                    QCOMPARE(messages_.size(), 1);  // the question, and nothing more
                    QVERIFY2(messages_[0].contains(QStringLiteral("読み取り専用")), qPrintable(messages_[0]));
                    QVERIFY2(messages_[0].contains(data), qPrintable(messages_[0]));
                } else {
                    // The second start asks nothing: the answer was kept.
                    QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(" | ")));  // remembered
                }
                QCOMPARE(form->state().viewpoint.name, std::string("自分の地点"));
                QCOMPARE(form->ComboBox3->count(), 1);
                const QString libraryFolder = QString::fromStdString(form->state().paths.programFolder);
                // Yes moves the library's folder to the data folder; no keeps it beside the
                // program.
                QCOMPARE(QDir(libraryFolder).absolutePath(), QDir(yes ? data : folder_->path() + "/program").absolutePath());
                QFile f(original);
                QVERIFY(f.open(QIODevice::ReadOnly));
                // The original file is never changed.
                QCOMPARE(f.readAll(), before);
            }
            if (yes) {
                // The copy was refreshed: the entry has its dates there.
                QFile copy(data + "/location.csv");
                QVERIFY(copy.open(QIODevice::ReadOnly));
                // The copy got its entry's dates: after the elevation, a date starting with 20.
                QVERIFY(copy.readAll().contains(",669,20"));
            } else {
                QVERIFY(!QFile::exists(data + "/location.csv"));
            }
        }
        // Leaves the original writable again.
        QFile::setPermissions(original, QFile::ReadOwner | QFile::WriteOwner);
    }

    // While another Tovenka holds the library's lock, the window waits, and then reads what that
    // one wrote.
    void startUpWaitsForTheLibrarysLock() {
        // Starts with one entry while the test itself holds the library's lock, as another running
        // copy would.
        WriteLibrary("古い地点,ふるい,x,35.345873,138.558366,669,\r\n");
        auto other = std::make_unique<LibraryLock>((folder_->path() + "/program/location.csv").toStdString());
        QVERIFY(other->held());
        // After 200 ms the file is rewritten and the lock released; this timer can only fire if
        // the window keeps the event loop running while it waits.
        QTimer::singleShot(200, [&] {
            WriteLibrary("新しい地点,あたらしい,x,35.345873,138.558366,669,\r\n");
            other.reset();
        });
        auto form = Start();
        // The lock was released before Start returned, so the window waited for it.
        QVERIFY(!other);
        // The window read what was written while it waited, not the old entry.
        QCOMPARE(form->ComboBox3->count(), 1);
        QVERIFY(form->ComboBox3->itemText(0).startsWith(QStringLiteral("新しい地点")));
        // The window then rewrote the file, adding the entry's dates after its elevation.
        QVERIFY(LibraryLines().at(0).startsWith(QStringLiteral("新しい地点,あたらしい,x,35.345873,138.558366,669,20")));
    }

    void everyTextFitsItsBox() {
        // Checks that no text is clipped in several states: an entry chosen, the days and the time
        // read-out shown, the day information open, and the register panel with long texts.
        auto form = Start();
        // A sunset-side entry: its times have two-digit hours.
        Choose(*form, QStringLiteral("鵠沼海岸"));
        QVERIFY2(ClippedTexts(*form).isEmpty(), qPrintable(ClippedTexts(*form).join(" | ")));
        form->Button10->click();
        QVERIFY(form->ComboBox1->isVisible());
        PointAtTrack(*form);
        QVERIFY(form->Memo2->isVisible());
        // On the setting side the read-out's hour has two digits, the widest case.
        QVERIFY2(form->Memo2->text().contains(QRegularExpression(" 1[5-9]:")), qPrintable(form->Memo2->text()));
        QVERIFY2(ClippedTexts(*form).isEmpty(), qPrintable(ClippedTexts(*form).join(" | ")));
        SaveScreenshot(*form, "window-sunset-time.png");

        // The day information above the calendar, clear of the calendar's title.
        form->Button39->click();
        QVERIFY(form->Panel6->isVisible());
        // The day information sits clear of the calendar, its title included.
        QVERIFY(!form->Panel6->geometry().intersects(form->MonthCalendar1->geometry()));
        QVERIFY2(ClippedTexts(*form).isEmpty(), qPrintable(ClippedTexts(*form).join(" | ")));
        SaveScreenshot(*form, "window-day-information.png");

        // The register panel with a point's longest texts, and its distance and azimuth.
        form->Edit2->setText(QStringLiteral("35.4327009"));
        form->Edit3->setText(QStringLiteral("139.4327009"));
        form->Edit21->setText(QStringLiteral("1485.3"));
        form->Button41->click();
        QVERIFY(form->Panel7->isVisible());
        // The distance-and-azimuth label has exactly two lines.
        QVERIFY(form->Label7->text().count(QStringLiteral("\r\n")) == 1);
        QVERIFY2(ClippedTexts(*form).isEmpty(), qPrintable(ClippedTexts(*form).join(" | ")));
        SaveScreenshot(*form, "window-register-panel.png");
    }

    void theTimeMarkerGoesWithItsTrack() {
        // The time marker must go when the mouse moves onto a button and when the face changes,
        // and a pinned sun's label must be drawn in black without any red.
        auto form = Start();
        Choose(*form, QStringLiteral("田貫湖キャンプ場"));
        form->Button10->click();
        // The marker counts as shown when either the read-out or the marker shape is visible.
        const auto marked = [&] { return form->Memo2->isVisible() || form->Shape1->isVisible(); };
        PointAtTrack(*form);
        QVERIFY(marked());
        // Straight from the track onto a button of the control band.
        QTest::mouseMove(form->Button11);
        QTRY_VERIFY(!marked());
        PointAtTrack(*form);
        QVERIFY(marked());
        // The face changes under the marker.
        form->Button11->click();
        QVERIFY(!marked());
        QCOMPARE(form->scrub().x, 0);

        // A pinned sun: a red ring, its time in black as the track's labels.
        form->Button10->click();
        // The days are shown again, then the mouse is put on a track point and the sun pinned with
        // the right button.
        const int k = PointAtTrack(*form);
        form->FormMouseDown(Qt::RightButton);
        const Track& track = form->track();
        const int r = track.radiusPixels;
        // The label's expected area: 5 px to the right of the disc's edge at the track point's x,
        // 5 px above the scrub's y, 120 by 14 px.
        const QRect label(track.trackX[k] + r + 5, form->scrub().y - 5, 120, 14);
        int black = 0, red = 0;
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x <= label.right(); ++x) {
                const QColor c = form->sunOverlay().pixelColor(x, y);
                // Counts dark pixels as label text and strong red pixels as ring colour in that
                // area of the overlay.
                black += c.red() < 100 && c.green() < 100;
                red += c.red() > 150 && c.green() < 100;
            }
        }
        QVERIFY(black > 20);
        QCOMPARE(red, 0);
    }

    void theLensBoxShowsTheLengthInForce() {
        // Typing a length below the shortest lens must leave both the box and the picture at the
        // shortest length.
        auto form = Start();
        Choose(*form, QStringLiteral("田貫湖キャンプ場"));
        form->UpDown1->setValue(30);
        // The picture drawn for 30, to compare with later.
        const QImage at30 = form->Image2->pixmap().toImage();
        form->UpDown1->setValue(300);
        form->UpDown1->setFocus();
        form->UpDown1->selectAll();
        QTest::keyClicks(form->UpDown1, QStringLiteral("20"));  // below the shortest lens
        QTest::keyClick(form->UpDown1, Qt::Key_Return);
        // The typed 20 ends as 30 in value and in text.
        QCOMPARE(form->UpDown1->value(), 30);
        QCOMPARE(form->UpDown1->text(), QStringLiteral("30"));
        // The picture equals the one drawn for 30, so the box shows the length actually used.
        QCOMPARE(form->Image2->pixmap().toImage(), at30);
    }

    void japaneseDialogsAndCalendars() {
        // The real question box must have Japanese button texts, and both calendars Japanese
        // headers, weekday colours and holidays.
        auto form = Start();
        Choose(*form, QStringLiteral("スカイツリー第1展望台"));
        // The real box blocks in its own event loop, so the zero-delay timer below runs inside it.
        form->questionSink = nullptr;  // the real question box
        QStringList buttons;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            const QString folder = qEnvironmentVariable("TOVENKA_SCREENSHOT_DIR");
            if (!folder.isEmpty()) box->grab().save(folder + "/window-dialog.png");
            // Answering no ends the box and makes Button12's click return.
            box->button(QMessageBox::No)->click();
        });
        form->Button12->click();
        // Sorted, so the check does not depend on the order the style lays the buttons out.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")}));
        // No deletion, so all six built-in rows remain.
        QCOMPARE(LibraryLines().size(), 6);  // "No" deletes nothing

        for (QCalendarWidget* calendar : {form->MonthCalendar1, form->MonthCalendar2}) {
            // Both calendars show the same page before the checks.
            calendar->setCurrentPage(2027, 3);
            QCOMPARE(calendar->firstDayOfWeek(), Qt::Sunday);
            const auto* year = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
            const auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
            QVERIFY(year && month);
            QCOMPARE(year->text(), QStringLiteral("2027年"));
            QCOMPARE(month->text(), QStringLiteral("3月"));
            const QLayout* bar = year->parentWidget()->layout();
            // The year button comes before the month button in the bar.
            QVERIFY(bar->indexOf(const_cast<QToolButton*>(year)) < bar->indexOf(const_cast<QToolButton*>(month)));
            const QColor red = calendar->weekdayTextFormat(Qt::Sunday).foreground().color();
            QCOMPARE(calendar->dateTextFormat(QDate(2027, 3, 21)).toolTip(), QStringLiteral("春分の日"));
            // The day after the holiday, a substitute holiday, is red like Sunday and has its own
            // tooltip.
            QCOMPARE(calendar->dateTextFormat(QDate(2027, 3, 22)).foreground().color(), red);  // its substitute
            QCOMPARE(calendar->dateTextFormat(QDate(2027, 3, 22)).toolTip(), QStringLiteral("振替休日"));
            QVERIFY(calendar->dateTextFormat(QDate(2027, 3, 23)).toolTip().isEmpty());
            QCOMPARE(calendar->weekdayTextFormat(Qt::Saturday).foreground().color(), QColor(0, 0, 220));
            // Holidays of another year are marked when its page is shown.
            calendar->setCurrentPage(2029, 1);  // another year is marked when shown
            QCOMPARE(calendar->dateTextFormat(QDate(2029, 1, 8)).toolTip(), QStringLiteral("成人の日"));
        }
    }

    // A day marked in a year the calendar has not shown yet keeps its mark when that year's
    // holidays are painted, and gets its holiday's red and name back when the marks go.
    void calendarMarksOverHolidays() {
        // A day marked in a year not shown yet must keep its mark when that year's holidays are
        // painted, and get the holiday back when the marks are removed.
        QCalendarWidget calendar;
        MakeJapaneseCalendar(&calendar);
        calendar.setCurrentPage(2026, 12);
        const QDate comingOfAge(2031, 1, 13);  // 成人の日
        const QString line = QStringLiteral("2031/01/13 17:00:00 満月 99%");
        // The call returns the calendar's own formats, which UnmarkCalendarDays later puts back.
        const CalendarDayFormats own = MarkCalendarDays(&calendar, {qMakePair(comingOfAge, line)});
        // Showing the year paints its holidays; the mark must survive: bold, with the holiday's
        // name and the day's line in the tooltip, and still red.
        calendar.setCurrentPage(2031, 1);
        const QTextCharFormat marked = calendar.dateTextFormat(comingOfAge);
        QCOMPARE(marked.fontWeight(), int(QFont::Bold));
        QCOMPARE(marked.toolTip(), QStringLiteral("成人の日\n") + line);
        QCOMPARE(marked.foreground().color(), QColor(220, 0, 0));
        UnmarkCalendarDays(&calendar, own);
        // With the marks gone only the holiday's name and red remain.
        const QTextCharFormat back = calendar.dateTextFormat(comingOfAge);
        QVERIFY(back.fontWeight() != int(QFont::Bold));
        QCOMPARE(back.toolTip(), QStringLiteral("成人の日"));
        QCOMPARE(back.foreground().color(), QColor(220, 0, 0));
    }

    void editingAnEntryInPlace() {
        // Editing the current entry through the dialog: a name already in use is refused and keeps
        // the dialog open; a new name and elevation change exactly one line of the file.
        auto form = Start();
        Choose(*form, QStringLiteral("田貫湖キャンプ場"));
        QFile file(folder_->path() + "/program/location.csv");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file's raw lines before editing, to count the lines that change.
        const QList<QByteArray> before = file.readAll().split('\n');
        file.close();

        const auto fill = [&](const QString& name, const QString& elevation, bool stays) {
            // Button44 opens a modal dialog, so the filling is scheduled to run inside its event
            // loop.
            QTimer::singleShot(0, this, [=] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                // The dialog opens with the current entry's name.
                QCOMPARE(dialog->findChild<QLineEdit*>("EditName")->text(), QStringLiteral("田貫湖キャンプ場"));
                dialog->findChild<QLineEdit*>("EditName")->setText(name);
                dialog->findChild<QLineEdit*>("EditElevation")->setText(elevation);
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                // A refused name keeps the dialog visible; an accepted one closes it.
                QCOMPARE(dialog->isVisible(), stays);
                // The refused case is closed by hand so Button44's click returns.
                if (stays) dialog->reject();
            });
            form->Button44->click();
        };
        // Another entry's name is refused and the dialog stays open.
        fill(QStringLiteral("鵠沼海岸"), QStringLiteral("669"), true);
        // The refusal is reported once.
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0], QStringLiteral("同名の地名が登録されています。地名を変更してください。"));

        fill(QStringLiteral("田貫湖"), QStringLiteral("700"), false);
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(form->state().viewpoint.name, std::string("田貫湖"));
        // The trailing space keeps this check from also matching the old, longer name.
        QVERIFY(form->ComboBox3->currentText().startsWith(QStringLiteral("田貫湖 ")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> after = file.readAll().split('\n');
        // Same number of lines, and only one differs: the entry is edited in place.
        QCOMPARE(after.size(), before.size());
        int changed = 0;
        for (int i = 0; i < after.size(); ++i) changed += after[i] != before[i];
        QCOMPARE(changed, 1);
        bool found = false;
        // The edited line keeps the entry's reading.
        for (const QString& line : LibraryLines()) found = found || line.startsWith(QStringLiteral("田貫湖,タヌキコキャンプジョウ,"));
        QVERIFY(found);
    }

    void theComingDaysGoToACalendarFile() {
        // Exports the coming days to a calendar file at a chosen path, and shows nothing when the
        // save is cancelled.
        auto form = Start();
        const QString path = folder_->path() + "/days.ics";
        // Returns the test's path only when the suggested name ends as expected; otherwise an
        // empty name, as a cancelled dialog gives.
        form->saveNameSink = [&](const QString& suggested) {
            return suggested.endsWith(QStringLiteral("/tovenka.ics")) ? path : QString();
        };
        form->Button45->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.startsWith(QStringLiteral("BEGIN:VCALENDAR\r\n")));
        QVERIFY(text.contains(QStringLiteral("田貫湖キャンプ場")));
        QCOMPARE(messages_.size(), 1);
        // The message starts with the count of events written, six.
        QVERIFY2(messages_[0].startsWith(QStringLiteral("6件")), qPrintable(messages_[0]));
        // An empty name cancels: no file written, no message.
        form->saveNameSink = [](const QString&) { return QString(); };  // cancelled: nothing happens
        form->Button45->click();
        QCOMPARE(messages_.size(), 1);
    }

    void closingWhileTheListIsBeingEdited() {
        // Closing takes the focus from the list's edit, and the list then reports the typed line
        // as a choice: no handler of the window may run on members already gone.
        auto form = Start();
        // The window must be active for the list's edit to get the focus.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->ComboBox3->lineEdit()->setFocus();
        QTRY_VERIFY(form->ComboBox3->lineEdit()->hasFocus());
        form->ComboBox3->setEditText(SelectLine(*form, QStringLiteral("鵠沼海岸")));
        // Destroying the window here takes the focus from the edit while the window is being torn
        // down.
        form.reset();
        QVERIFY(messages_.isEmpty());
    }

    void offlineShowsTheNoticeAndDisablesTheMap() {
        // Offline, the notice panel shows and the map button is disabled; online, the notice goes,
        // the button works and the small map loads.
        auto offline = Start(0);
        QVERIFY(offline->Panel9->isVisible());
        QVERIFY(!offline->Button29->isEnabled());
        offline.reset();
        auto online = Start(1);
        QVERIFY(!online->Panel9->isVisible());
        QVERIFY(online->Button29->isEnabled());
        // Online, the mini-map is shown (once the window has been painted), and its page file goes
        // once the browser has read it.
        QTRY_VERIFY_WITH_TIMEOUT(online->WebBrowser2->url().fileName() == QStringLiteral("mypos_s.html"), 20000);
        // The small map's page file is removed once the browser has read it.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(folder_->path() + "/documents/mypos_s.html"), 20000);
    }
};

int main(int argc, char** argv) {
    // Called before QApplication is made, the same order the program uses.
    PrepareApplication();  // as the program does
    QApplication app(argc, argv);
    ApplyJapaneseLook(app);  // the program's font, translations and dates
    QStandardPaths::setTestModeEnabled(true);  // settings go to a test location, not the user's
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
