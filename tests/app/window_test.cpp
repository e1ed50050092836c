// The real window on a temporary program folder, documents folder and settings, with "today"
// fixed and the network forced off.
#include <QApplication>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <memory>

#include "app/window/ring_shape.h"
#include "app/window/application_setup.h"
#include "app/window/tform1.h"
#include "base/date_value.h"
#include "library/split_fields.h"
#include "library/viewpoint_library.h"

using namespace tovenka;

class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    QStringList messages_;
    bool answer_ = true;

    WindowEnvironment Environment(int online = 0) const {
        WindowEnvironment e;
        e.programFolder = (folder_->path() + "/program/").toStdString();
        e.documentsFolder = (folder_->path() + "/documents").toStdString();
        e.today = EncodeDate(2026, 12, 13);
        e.onlineOverride = online;
        return e;
    }

    std::unique_ptr<TForm1> Start(int online = 0) {
        auto form = std::make_unique<TForm1>(Environment(online), nullptr, [this](TForm1& f) {
            f.messageSink = [this](const QString& text) { messages_ << text; };
            f.questionSink = [this](const QString& text) {
                messages_ << text;
                return answer_;
            };
        });
        form->show();
        return form;
    }

    QStringList LibraryLines() const {
        QFile file(folder_->path() + "/program/location.csv");
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty()) lines << QString::fromStdString(ParseLibraryBytes(line.toStdString()).at(0).text);
        }
        return lines;
    }

    static QString SelectLine(TForm1& form, const QString& name) {
        for (int i = 0; i < form.ComboBox3->count(); ++i) {
            if (form.ComboBox3->itemText(i).startsWith(name)) return form.ComboBox3->itemText(i);
        }
        return {};
    }

    // With TOVENKA_SCREENSHOT_DIR set, the window's client area is kept as a PNG there.
    static void SaveScreenshot(TForm1& form, const char* name) {
        const QString folder = qEnvironmentVariable("TOVENKA_SCREENSHOT_DIR");
        if (folder.isEmpty()) return;
        QApplication::processEvents();
        form.grab().save(folder + "/" + name);
    }

    static void Choose(TForm1& form, const QString& name) {
        const QString line = SelectLine(form, name);
        QVERIFY2(!line.isEmpty(), qPrintable(name));
        form.ComboBox3->setCurrentText(line);
        form.ComboBox3Change();
    }

private Q_SLOTS:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QDir().mkpath(folder_->path() + "/program");
        QSettings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka")).clear();
        messages_.clear();
        answer_ = true;
    }

    void firstStartWritesTheBuiltInRowsWithTheirNextDays() {
        auto form = Start();
        const QStringList lines = LibraryLines();
        QCOMPARE(lines.size(), 6);
        const double today = EncodeDate(2026, 12, 13);
        for (const QString& line : lines) {
            const FieldSlots f = SplitFields(line.toStdString());
            const auto first = ParseShortDate(f[7]);
            QVERIFY2(first, qPrintable(line));
            const double date = EncodeDate(first->year, first->month, first->day);
            QVERIFY2(date >= today - 7 && date <= today + 361, qPrintable(line));
        }
        // Listed by reading, kana order: イナムラガサキ comes first, ヒルガダケ last.
        QCOMPARE(form->ComboBox3->count(), 6);
        QVERIFY(form->ComboBox3->itemText(0).startsWith(QStringLiteral("稲村ガ崎")));
        QVERIFY(form->ComboBox3->itemText(5).startsWith(QStringLiteral("蛭ヶ岳(丹沢山)")));
        QVERIFY(form->RadioButton5->isChecked());
        QVERIFY(!form->viewPicture().isNull());
        QVERIFY(messages_.isEmpty());
    }

    void choosingAnEntryShowsItsTextsAndDrawsItsView() {
        auto form = Start();
        Choose(*form, QStringLiteral("田貫湖キャンプ場"));
        QCOMPARE(form->state().viewpoint.name, std::string("田貫湖キャンプ場"));
        const QStringList label = form->Label12->text().split(QStringLiteral("\r\n"));
        QCOMPARE(label.size(), 3);
        QCOMPARE(label[0], QStringLiteral("( タヌキコキャンプジョウ / 静岡県富士宮市猪之頭２９２９ )"));
        QCOMPARE(label[1], QStringLiteral("緯度= 35.345874  / 経度= 138.558364  / 標高= 669m"));
        QVERIFY(label[2].startsWith(QStringLiteral("富士山までの距離= 16Km / 方位= 83度")));
        // The summit stands in the middle column, east of the lake.
        QCOMPARE(form->state().terrain.view.viewWidth, 1017);
        QCOMPARE(form->state().terrain.view.viewHeight, 588 - 234);
        QVERIFY(form->state().terrain.view.summitAzimuth > 80 && form->state().terrain.view.summitAzimuth < 90);
        QVERIFY(form->Panel8->isVisible());
    }

    void sunriseAndSunsetForTodayAndAnotherDay() {
        auto form = Start();
        Choose(*form, QStringLiteral("田貫湖キャンプ場"));
        form->Button39->click();
        QVERIFY(form->Panel6->isVisible());
        QVERIFY(form->MonthCalendar1->isVisible());
        QCOMPARE(form->Label23->text(), QStringLiteral("2026/12/13の日出没"));
        QVERIFY(form->Label24->text().startsWith(QStringLiteral("日の出： 6:")));
        QVERIFY(form->Label25->text().startsWith(QStringLiteral("日の入： 16:")));
        const QString winterSunset = form->Label25->text();
        form->MonthCalendar1->setSelectedDate(QDate(2027, 6, 21));
        form->MonthCalendar1Click();
        QCOMPARE(form->Label23->text(), QStringLiteral("2027/06/21の日出没"));
        QVERIFY(form->Label25->text().startsWith(QStringLiteral("日の入： 19:")));
        QVERIFY(form->Label25->text() != winterSunset);
    }

    void alignmentDaysAndReadingTheTimeOffTheTrack() {
        auto form = Start();
        Choose(*form, QStringLiteral("田貫湖キャンプ場"));
        form->Button10->click();
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(" | ")));
        // Sunrise over the summit in April and August.
        QVERIFY(form->ComboBox1->isVisible());
        QCOMPARE(form->ComboBox1->count(), 2);
        QVERIFY(form->ComboBox1->itemText(0).startsWith(QStringLiteral("2027/04/")));
        QVERIFY(form->ComboBox1->itemText(1).startsWith(QStringLiteral("2027/08/")));
        QCOMPARE(form->state().sun.sunOverlayShown, 1);
        QVERIFY(form->Button11->isEnabled());
        const SunTrack& track = form->track();
        QCOMPARE(track.riseMode, 1);
        QCOMPARE(track.trackInView, 1);
        SaveScreenshot(*form, "window-alignment.png");
        // The entry keeps the days found.
        bool stored = false;
        for (const QString& line : LibraryLines()) {
            if (line.startsWith(QStringLiteral("田貫湖キャンプ場,")))
                stored = line.endsWith(form->ComboBox1->itemText(0) + "," + form->ComboBox1->itemText(1));
        }
        QVERIFY(stored);

        // The mouse at a step's own x reads that step's time exactly; halfway, the time between.
        int k = 0;
        while (k + 1 < track.trackCount && !(track.trackX[k] > 40 && track.trackY[k] > 40 && track.trackY[k] < 300 &&
                                             track.trackX[k + 1] > track.trackX[k]))
            ++k;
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
        const QString expected = form->ComboBox1->itemText(0) + "  " +
                                 QString::asprintf("%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
        QCOMPARE(form->Memo2->text(), expected);
        const int mid = (track.trackX[k] + track.trackX[k + 1]) / 2;
        moveTo(mid, 10);
        const int between = form->scrub().seconds;
        QVERIFY(between > track.trackSeconds[k] && between < track.trackSeconds[k + 1]);
        // Over the control panel the read-out goes away.
        moveTo(mid, form->state().terrain.view.viewHeight + 5);
        QVERIFY(!form->Memo2->isVisible());

        // Another of the days from the list, then hiding the sun again.
        form->ComboBox1->setCurrentIndex(1);
        form->ComboBox1Click();
        QCOMPARE(FormatShortDate(form->state().sun.selectedDate), form->ComboBox1->itemText(1).toStdString());
        form->Button11->click();
        QCOMPARE(form->state().sun.sunOverlayShown, 0);
        QVERIFY(!form->ComboBox1->isVisible());
        QVERIFY(form->Button10->isEnabled());
    }

    void deletingAnEntryRewritesTheFile() {
        auto form = Start();
        Choose(*form, QStringLiteral("スカイツリー第1展望台"));
        answer_ = true;
        form->Button12->click();
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0], QStringLiteral("スカイツリー第1展望台を削除します。よろしいですか？"));
        const QStringList lines = LibraryLines();
        QCOMPARE(lines.size(), 5);
        for (const QString& line : lines) QVERIFY(!line.startsWith(QStringLiteral("スカイツリー第1展望台,")));
        QCOMPARE(form->ComboBox3->count(), 5);
        // The file's first entry becomes current.
        QCOMPARE(form->state().viewpoint.name, std::string("鵠沼海岸"));

        answer_ = false;  // "No" keeps everything
        form->Button12->click();
        QCOMPARE(LibraryLines().size(), 5);
    }

    void theRememberedViewpointComesBack() {
        {
            auto form = Start();
            Choose(*form, QStringLiteral("蛭ヶ岳(丹沢山)"));
            form->close();
        }
        auto again = Start();
        QCOMPARE(again->state().viewpoint.name, std::string("蛭ヶ岳(丹沢山)"));
        QVERIFY(again->ComboBox3->currentText().startsWith(QStringLiteral("蛭ヶ岳(丹沢山)")));
    }

    void offlineShowsTheNoticeAndDisablesTheMap() {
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
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(folder_->path() + "/documents/mypos_s.html"), 20000);
    }
};

int main(int argc, char** argv) {
    PrepareApplication();  // as the program does
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);  // settings go to a test location, not the user's
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
