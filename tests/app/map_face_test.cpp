// The map face in the real window: the picker page with Leaflet from the local copy, a click
// through the page's own handler, a fake elevation service on 127.0.0.1, confirming the point
// and registering it.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QScreen>
#include <QWebEngineView>
#include <QTimer>
#include <functional>
#include <memory>

#include "alignment/track_display.h"
#include "app/window/shared/japanese_look.h"
#include "app/window/application_setup.h"
#include "test_form.h"
#include "base/date_value.h"
#include "library/viewpoint_library.h"

using namespace tovenka;

// Answers every request with one fixed body and remembers the request lines; `respond`, when
// set, answers instead.
class FakeElevationService : public QObject {
public:
    // The JSON of every default reply; the tests swap it before a click to give a point another
    // elevation, such as 2000 or the no-data text.
    QByteArray body = R"({"elevation":1234.5,"hsrc":"5m（レーザ）"})";
    // The first line of each request, such as the GET line with its path and query, in arrival
    // order; the tests count these to tell whether a lookup reached the service.
    QStringList requests;
    // When set, it takes over the socket once the request line is recorded, and neither the fixed
    // body nor the close is sent; the handler alone decides what is answered, when, and whether at
    // all.
    std::function<void(QTcpSocket*)> respond;

    // Listening without a port takes any free loopback port, so the test's own service and a
    // second one as a redirect target can run side by side; Address reads back the port chosen.
    FakeElevationService() {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting clients, so the loop drains
            // them all.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // The socket is the context object, so this handler goes away when the socket is
                // deleted.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    requests << QString::fromLatin1(request.left(request.indexOf("\r\n")));
                    // With a custom responder set, the default reply below is skipped; returning
                    // the void call only ends the lambda.
                    if (respond) return respond(socket);
                    // The length is taken from the current body, so a body swapped by a test still
                    // gets a matching Content-Length, and Connection: close with the disconnect
                    // below ends each exchange after one reply.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                                  "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                // deleteLater frees each socket once it disconnects, whether the window or
                // disconnectFromHost closed it.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // The base URL the window is pointed at through the environment; the port is whatever listen
    // picked.
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

private:
    // Owned by value, so the listening port closes when the service is destroyed at the next init
    // or at the end of a test.
    QTcpServer server_;
};

// Qt Test runs init before each private slot, so every test starts with a new temporary folder
// holding the Leaflet copy, cleared settings, an empty message list and a new fake service whose
// address is in the environment.
class MapFaceTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    // Made again in init, so its request count and its body and responder start fresh in each
    // test.
    std::unique_ptr<FakeElevationService> service_;
    // Every message and question text the window would have shown in a box, collected by the sinks
    // Start installs.
    QStringList messages_;
    // The answer questionSink gives; it is reset to yes in init.
    bool answer_ = true;

    // Builds the real window on the temporary folders with today fixed and online forced on, so
    // the map button is enabled; the callback installs the sinks early enough that messages raised
    // while the window starts are collected as well.
    std::unique_ptr<TestForm> Start() {
        WindowEnvironment e;
        // The program folder is where init put the Leaflet copy and where location.csv is read and
        // written; it is given with a trailing slash.
        e.programFolder = (folder_->path() + "/program/").toStdString();
        e.documentsFolder = (folder_->path() + "/documents").toStdString();
        // A fixed today makes the found days reproducible, so a test can expect the next year's
        // prefix on the picked point's first day.
        e.today = EncodeDate(2026, 12, 13);
        // Forcing the online state to 1 enables the map picker without any network check;
        // window_test starts with 0 and sees the button disabled.
        e.onlineOverride = 1;
        auto form = std::make_unique<TestForm>(e, nullptr, [this](TForm1& f) {
            f.messageSink = [this](const QString& text) { messages_ << text; };
            f.questionSink = [this](const QString& text) {
                messages_ << text;
                return answer_;
            };
        });
        // The window has to be shown for the web view to load and for the isVisible checks to
        // hold.
        form->show();
        return form;
    }

    // Opens the picker and waits for its page to be ready.
    static void OpenPicker(TestForm& form) {
        // The spy is made before the click, so a load that finishes during the click is not
        // missed.
        QSignalSpy loaded(form.WebBrowser1, &QWebEngineView::loadFinished);
        form.Button29->click();
        QVERIFY(form.Panel5->isVisible());
        // Up to 20 s for the web engine to load the local page.
        QVERIFY(loaded.wait(20000));
        // The loadFinished argument is true only for a successful load.
        QVERIFY(loaded.last().at(0).toBool());
        // A finished load is not enough: clicks can only be turned into coordinates once the
        // page's script has made the global map and Leaflet has marked it loaded.
        QTRY_VERIFY_WITH_TIMEOUT(Script(form, "typeof map !== 'undefined' && map._loaded === true").toBool(), 10000);
    }

    // Runs JavaScript in the picker page and spins the event loop for up to 10 s until its
    // callback comes; on timeout the result is an invalid QVariant, which reads as false, so a
    // QTRY around it simply tries again.
    static QVariant Script(TestForm& form, const QString& code) {
        QVariant result;
        bool done = false;
        // runJavaScript returns at once; the callback stores the value and sets done.
        form.WebBrowser1->page()->runJavaScript(code, [&](const QVariant& v) {
            result = v;
            done = true;
        });
        QDeadlineTimer deadline(10000);
        while (!done && !deadline.hasExpired()) QTest::qWait(10);
        return result;
    }

    // A click on the map at a position, as the user's mouse would give it: a DOM click event
    // that the page's own handler turns into a marker and the inputs "lat" and "lng".
    static void ClickMap(TestForm& form, double latitude, double longitude) {
        // Leaflet converts the coordinates to a point in the map container, the map element's box
        // turns that into client coordinates, and a bubbling click dispatched there goes through
        // the page's own click handler; the returned lat value is not used, since the tests watch
        // the window instead. For example, 35.52 is passed as 35.520000.
        Script(form, QStringLiteral("(function () {"
                                    "  var p = map.latLngToContainerPoint(L.latLng(%1, %2));"
                                    "  var box = document.getElementById('map').getBoundingClientRect();"
                                    "  document.getElementById('map').dispatchEvent(new MouseEvent('click', {"
                                    "    bubbles: true, cancelable: true, view: window,"
                                    "    clientX: box.left + p.x, clientY: box.top + p.y}));"
                                    "  return document.getElementById('lat').value;"
                                    "})()")
                         .arg(latitude, 0, 'f', 6)
                         .arg(longitude, 0, 'f', 6));
    }

    // Reads location.csv from the temporary program folder with the library's own parser and
    // returns each entry's text; a missing file gives an empty list.
    QStringList LibraryLines() const {
        QFile file(folder_->path() + "/program/location.csv");
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines;
        for (const auto& line : ParseLibraryBytes(file.readAll().toStdString())) lines << QString::fromStdString(line.text);
        return lines;
    }

private Q_SLOTS:
    void init() {
        // A new temporary folder per test; the one before is removed when its unique_ptr lets it
        // go.
        folder_ = std::make_unique<QTemporaryDir>();
        const QString program = folder_->path() + "/program";
        // Leaflet from the copy the build put beside this test, as the program has it beside itself.
        const QString leaflet = QCoreApplication::applicationDirPath() + "/leaflet";
        // Copies every file under the leaflet folder next to the test binary into the program
        // folder, keeping its subfolders.
        QDirIterator it(leaflet, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = program + "/leaflet/" + QDir(leaflet).relativeFilePath(file);
            // QFile::copy makes no folders, so each target's folder is made first.
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(file, target);
        }
        // Without leaflet.js the picker page cannot show a map, so every test here would fail
        // later and less clearly.
        QVERIFY(QFile::exists(program + "/leaflet/leaflet.js"));
        // Clears the stored settings, so a model, body or viewpoint remembered by an earlier test
        // does not carry over.
        QSettings(QStringLiteral("Tovenka"), QStringLiteral("Tovenka")).clear();
        // A new service for each test, so its request count starts at zero and its body and
        // responder are the defaults.
        service_ = std::make_unique<FakeElevationService>();
        // The window reads this variable at each lookup, as serviceDownNoDataAndTooNear relies on
        // when it repoints it after Start; it is set before the window is built.
        qputenv("TOVENKA_ELEVATION_SERVICE", service_->Address().toUtf8());
        messages_.clear();
        answer_ = true;
    }

    void pickConfirmAndRegisterANewViewpoint() {
        // One click, then confirm and register: checks the lookup's request, the fields it fills,
        // reuse for the same spot, the register panel and the library line written.
        auto form = Start();
        OpenPicker(*form);
        // The page file is gone once the browser has shown it.
        QTRY_VERIFY(!QFile::exists(folder_->path() + "/documents/k.html"));

        ClickMap(*form, 35.52, 139.30);  // east of the summit, about 55 km: sunsets over the top
        // Button35 becomes enabled only after a successful lookup, as the failure tests show; 20 s
        // covers the click reaching the page and the reply.
        QTRY_VERIFY_WITH_TIMEOUT(form->Button35->isEnabled(), 20000);
        // One click makes exactly one lookup.
        QCOMPARE(service_->requests.size(), 1);
        const QString lat = form->Label26->text(), lng = form->Label27->text();
        // Label26 and Label27 hold the point's latitude and longitude; the size limits bound how
        // many digits are shown.
        QVERIFY(lat.startsWith(QStringLiteral("35.5")) && lat.size() <= 10);
        QVERIFY(lng.startsWith(QStringLiteral("139.")) && lng.size() <= 11);
        // The query carries lon before lat, built from the same texts the labels show, so the
        // labels and the lookup agree digit for digit.
        QVERIFY(service_->requests[0].startsWith(
            QStringLiteral("GET /general/dem/scripts/getelevation.php?lon=%1&lat=%2&outtype=JSON").arg(lng, lat)));
        // The elevation field shows the service's number as it came.
        QCOMPARE(form->Edit23->text(), QStringLiteral("1234.5"));
        QVERIFY(form->Label30->isVisible());
        // With the fixed today, the picked point's next day falls in the following year.
        QVERIFY2(form->Label30->text().startsWith(QStringLiteral("2027/")), qPrintable(form->Label30->text()));
        QVERIFY(form->Label31->isVisible());

        // The same spot again asks nobody.
        QVERIFY(QMetaObject::invokeMethod(form.get(), [&] { form->WebBrowser1CommandStateChange(); }));
        // Half a second leaves time for a request to reach the service if one were sent.
        QTest::qWait(500);
        // Still one request: a second reading of the same point uses the elevation already
        // fetched.
        QCOMPARE(service_->requests.size(), 1);

        // Confirming closes the picker and opens the register panel without any message.
        form->Button35->click();
        QVERIFY(messages_.isEmpty());
        QVERIFY(!form->Panel5->isVisible());
        QVERIFY(form->Panel7->isVisible());
        // The register panel takes the point's latitude, longitude and elevation texts unchanged.
        QCOMPARE(form->Edit2->text(), lat);
        QCOMPARE(form->Edit3->text(), lng);
        QCOMPARE(form->Edit21->text(), QStringLiteral("1234.5"));
        // Label7's first line is the distance-and-azimuth caption, ended by CRLF, with the values
        // following.
        QVERIFY(form->Label7->text().startsWith(QStringLiteral("富士山までの距離/方位\r\n")));

        form->Edit24->setText(QStringLiteral("テスト展望台"));
        form->Edit25->setText(QStringLiteral("てすとてんぼうだい"));
        // Registers the point under the name and reading typed in; no message means it was
        // accepted.
        form->Button31->click();
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join(" | ")));
        QVERIFY(!form->Panel7->isVisible());
        // The new entry becomes the current viewpoint.
        QCOMPARE(form->state().viewpoint.name, std::string("テスト展望台"));
        const QStringList lines = LibraryLines();
        // The six built-in entries written at the first start plus the new one.
        QCOMPARE(lines.size(), 7);
        // The new entry is written last: name, reading, '-' in the third field, the point's own
        // texts, the elevation, then its next day.
        QVERIFY(lines.last().startsWith(QStringLiteral("テスト展望台,てすとてんぼうだい,-,%1,%2,1234.5,2027/").arg(lat, lng)));
    }

    // Services that answer too much, too slowly, from elsewhere, or with an elevation no place
    // has: each lookup fails, says so, stores nothing, and the next one works again.
    void hostileElevationServicesFailTheLookup() {
        // Each case swaps the fake's responder and clicks the same point; every lookup must end
        // with the failure message and leave nothing to confirm, and a normal reply afterwards
        // must work again.
        auto form = Start();
        OpenPicker(*form);
        // A second fake on another port; the redirect points to it, and the check after the loop
        // requires that it never saw a request.
        FakeElevationService elsewhere;  // the target of a redirect to another port
        // A 200 header with a chosen Content-Length, which need not match what is written after
        // it.
        const auto header = [](qint64 length) {
            return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(length) +
                   "\r\n\r\n";
        };
        struct Case {
            const char* what;
            std::function<void(QTcpSocket*)> respond;
        };
        // About 600 KB of padding inside valid JSON, sent with its true length.
        const QByteArray huge = QByteArray("{\"elevation\":12,\"pad\":\"") + QByteArray(600 * 1024, 'A') + "\"}";
        // 64 KB inside valid JSON, sent with no Content-Length at all.
        const QByteArray chunked = QByteArray("{\"elevation\":13,\"pad\":\"") + QByteArray(64 * 1024, 'B') + "\"}";
        const Case cases[] = {
            {"a reply far above a few kilobytes", [&](QTcpSocket* s) { s->write(header(huge.size()) + huge); }},
            {"a long reply without a length",
             [&](QTcpSocket* s) {
                 // With no length, the end of the reply is known only when the connection closes.
                 s->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + chunked);
                 s->disconnectFromHost();
             }},
            {"one byte a second, never done",
             [&](QTcpSocket* s) {
                 // Declares 100 bytes but sends one, then a space each second, so the reply never
                 // completes and only a time limit can end it.
                 s->write(header(100) + "{");
                 // The timer is a child of the socket, so it stops with the socket when that is
                 // deleted.
                 auto* drip = new QTimer(s);
                 QObject::connect(drip, &QTimer::timeout, s, [s] { s->write(" "); });
                 drip->start(1000);
             }},
            {"a redirect to another port",
             [&](QTcpSocket* s) {
                 // A redirect to the other fake; since elsewhere.requests stays empty, the lookup
                 // must not follow it.
                 s->write("HTTP/1.1 302 Found\r\nLocation: " + elsewhere.Address().toUtf8() +
                          "/general/dem/scripts/getelevation.php?lon=1&lat=1&outtype=JSON\r\nContent-Length: 0\r\n\r\n");
             }},
            {"1e38 m", [&](QTcpSocket* s) { s->write(header(32) + "{\"elevation\":1e38,\"hsrc\":\"5m\"} "); }},
            {"a 30-digit elevation",
             [&](QTcpSocket* s) {
                 // A well-formed number far beyond any real elevation, with a matching length, so
                 // only the value is out of range.
                 const QByteArray b = "{\"elevation\":123456789012345678901234567890,\"hsrc\":\"5m\"}";
                 s->write(header(b.size()) + b);
             }},
        };
        // Label30 is cleared before each click, so the failure text left by the previous case
        // cannot satisfy the wait.
        for (const Case& c : cases) {
            service_->respond = c.respond;
            form->Label30->clear();
            ClickMap(*form, 35.52, 139.30);
            // 30 s is the longest wait here, for the dripping reply that only a time limit can
            // end.
            QTRY_VERIFY2_WITH_TIMEOUT(form->Label30->text().startsWith(QStringLiteral("標高を取得できませんでした")),
                                      c.what, 30000);
            // After a failure nothing may be confirmed: no enabled button, no elevation and no
            // latitude.
            QVERIFY2(!form->Button35->isEnabled(), c.what);
            QVERIFY2(form->Edit23->text().isEmpty(), c.what);
            QVERIFY2(form->Label26->text().isEmpty(), c.what);
        }
        // No case led the window to the other port.
        QVERIFY(elsewhere.requests.isEmpty());
        service_->respond = nullptr;
        // The same point as every case: unlike a success, a failure is not kept, so clicking the
        // same spot asks again and this time gets the default reply.
        ClickMap(*form, 35.52, 139.30);
        QTRY_VERIFY_WITH_TIMEOUT(form->Button35->isEnabled(), 20000);
        QCOMPARE(form->Edit23->text(), QStringLiteral("1234.5"));
    }

    // With 精密 the picked point's days are the precise model's, at the second; a point on the
    // terrain grid, where the skyline cannot be drawn, is aimed at the summit point, and the
    // caption says so. With 月 they are the point's moon days.
    void thePickersDaysWithThePreciseModelAndTheMoon() {
        auto form = Start();
        // The precise model is chosen before the picker opens, so the picked point's days are
        // searched with it.
        form->ModelPrecise->click();
        OpenPicker(*form);
        ClickMap(*form, 35.52, 139.30);
        QTRY_VERIFY_WITH_TIMEOUT(form->Button35->isEnabled(), 20000);
        // The caption marks the precise model.
        QCOMPARE(form->Label31->text(), QStringLiteral(" ﾀﾞｲﾔﾓﾝﾄﾞ富士の見える日（精密）"));
        const ViewpointState& picked = form->state().viewpoint;
        // 1234.5 is exact in a float, so the elevation compares equal.
        QCOMPARE(picked.elevation, 1234.5f);
        // Recomputes the days with the sun, the precise aim from the embedded height grid at the
        // picked point, and the fixed today; the labels must match this text for text.
        const DayList expected = SearchDays(Body::sun, 
            PreciseAim(LoadEmbeddedHeightGrid(), {picked.latitude, picked.longitude, picked.elevation}),
            EncodeDate(2026, 12, 13));
        // At least two days, since both Label30 and Label32 are checked.
        QVERIFY(expected.days.size() >= 2);
        QCOMPARE(form->Label30->text(), QString::fromStdString(DayText(expected.days[0])));
        QCOMPARE(form->Label32->text(), QString::fromStdString(DayText(expected.days[1])));
        // Precise days carry seconds; the hour is 10 to 19 for this point east of the summit.
        QVERIFY2(form->Label30->text().contains(QRegularExpression("^2027/\\d\\d/\\d\\d 1\\d:\\d\\d:\\d\\d$")),
                 qPrintable(form->Label30->text()));

        // 4 km east of the summit, on the grid.
        service_->body = R"({"elevation":2000,"hsrc":"5m"})";
        // A point on the terrain grid, 4 km east of the summit, answered with a 2000 m elevation.
        ClickMap(*form, 35.3628, 138.775);
        // Button35 may still be enabled from the previous point, so the wait also requires the new
        // elevation text, proving this point's lookup has been applied.
        QTRY_VERIFY_WITH_TIMEOUT(form->Edit23->text() == QStringLiteral("2000") && form->Button35->isEnabled(), 20000);
        QCOMPARE(form->Label31->text(), QStringLiteral(" ﾀﾞｲﾔﾓﾝﾄﾞ富士の見える日（精密・山頂点）"));
        // The tooltip carries the explanation of the summit-point aim.
        QVERIFY(!form->Label31->toolTip().isEmpty());
        // On this point the hour may have one or two digits.
        QVERIFY2(form->Label30->text().contains(QRegularExpression("^20\\d\\d/\\d\\d/\\d\\d \\d+:\\d\\d:\\d\\d$")),
                 qPrintable(form->Label30->text()));
        // Label31's geometry is in Panel11's coordinates, so the longer caption must still end
        // inside the side panel.
        QVERIFY(form->Label31->geometry().right() < form->Panel11->width());

        // With 月 the first point's moon days, with their phase.
        form->BodyMoon->click();
        service_->body = R"({"elevation":1234.5,"hsrc":"5m"})";
        // The first point again, with its first elevation back in the body.
        ClickMap(*form, 35.52, 139.30);
        QTRY_VERIFY_WITH_TIMEOUT(form->Edit23->text() == QStringLiteral("1234.5") && form->Button35->isEnabled(), 20000);
        QCOMPARE(form->Label31->text(), QStringLiteral(" パール富士の見える日（精密）"));
        // picked refers into the window's state, so it now reads the point just picked again,
        // which equals the first one.
        const DayList moon = SearchDays(Body::moon, 
            PreciseAim(LoadEmbeddedHeightGrid(), {picked.latitude, picked.longitude, picked.elevation}),
            EncodeDate(2026, 12, 13));
        QVERIFY(moon.days.size() >= 2);
        QCOMPARE(form->Label30->text(), QString::fromStdString(DayText(moon.days[0])));
        QCOMPARE(form->Label32->text(), QString::fromStdString(DayText(moon.days[1])));
        // Moon days add the phase name and the lit percentage after the time.
        QVERIFY2(form->Label30->text().contains(QRegularExpression("^20\\d\\d/\\d\\d/\\d\\d \\d+:\\d\\d:\\d\\d \\S+ \\d+%$")),
                 qPrintable(form->Label30->text()));
        // None of the three picks raised a message.
        QVERIFY(messages_.isEmpty());
    }

    void theMapFaceKeepsItsSizeUnderTheWindowManager() {
        // Opens and closes the picker five times under the window manager, checking the frame's
        // outer bounds and the client size each time, so repeated framing must not make the size
        // drift.
        auto form = Start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // A window manager frames the window (the tests run under one).
        QTRY_VERIFY(form->frameGeometry().size() != form->size());
        const QRect screen = form->screen()->geometry();
        const QRect expected(0, 0, screen.width(), screen.height() - 30);  // the first opening's outer bounds
        for (int round = 1; round <= 5; ++round) {
            form->Button29->click();
            QVERIFY(form->Panel5->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            // frameGeometry includes the window manager's frame; QTRY allows for the manager
            // applying it later.
            QTRY_COMPARE(form->frameGeometry(), expected);
            QVERIFY(screen.contains(form->frameGeometry()));
            // The picker panel fills the whole client area.
            QCOMPARE(form->Panel5->size(), form->size());
            // Button7 closes the picker, and the window must return to the normal client size.
            form->Button7->click();
            QVERIFY(!form->Panel5->isVisible());
            QTRY_COMPARE(form->size(), QSize(normalClientWidth, normalClientHeight));
        }
    }

    void guideLineOfADate() {
        auto form = Start();
        // Turning on the date's guide line reloads the picker page; the date and sunrise/sunset
        // side labels must follow.
        OpenPicker(*form);
        QSignalSpy loaded(form->WebBrowser1, &QWebEngineView::loadFinished);
        // Checking CheckBox1 reloads the page, hence the spy made before the click.
        form->CheckBox1->click();
        QVERIFY(loaded.wait(20000));
        QVERIFY(form->Panel12->isVisible());
        QVERIFY(form->Panel13->isVisible());
        // The guide line's date is the fixed today.
        QCOMPARE(form->Label29->text(), QStringLiteral("2026/12/13"));
        QCOMPARE(form->Panel13->text(), QStringLiteral("2026/12/13　（夕日）"));
        // Three red lines: the two reference lines of the sunset side and the date's guide line.
        QTRY_VERIFY_WITH_TIMEOUT(Script(*form, "document.querySelectorAll('path').length").toInt() >= 3, 10000);
        // Only with the screenshot variable set is a picture of the face saved.
        const QString folder = qEnvironmentVariable("TOVENKA_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            // Gives the page time to finish painting before it is grabbed.
            QTest::qWait(1500);
            form->grab().save(folder + "/map-face-guide-line.png");
        }
        // RadioButton9 switches to the sunrise side, which reloads the page again and sets
        // riseMode to 1 in the state.
        form->RadioButton9->click();
        QVERIFY(loaded.wait(20000));
        QCOMPARE(form->Panel13->text(), QStringLiteral("2026/12/13　（朝日）"));
        QCOMPARE(form->state().sun.riseMode, 1);
    }

    void serviceDownNoDataAndTooNear() {
        // Four lookups in a row: no answer, the no-data answer, a failure after a success, and a
        // point too near the summit that the confirm button refuses.
        auto form = Start();
        OpenPicker(*form);

        // Nobody answers: the side panel says so and the next click asks again.
        const QString address = service_->Address();
        // The lookup is pointed at port 1 on the loopback, where the test expects no answer.
        qputenv("TOVENKA_ELEVATION_SERVICE", "http://127.0.0.1:1");
        ClickMap(*form, 35.52, 139.30);
        // The side panel shows the failure message and no coordinates.
        QTRY_VERIFY_WITH_TIMEOUT(form->Label30->text().startsWith(QStringLiteral("標高を取得できませんでした")), 20000);
        QVERIFY(!form->Button35->isEnabled());
        QVERIFY(form->Label26->text().isEmpty());

        // "-----" (no data, the sea) counts as 0 m.
        qputenv("TOVENKA_ELEVATION_SERVICE", address.toUtf8());
        // A body whose elevation is the no-data text rather than a number.
        service_->body = R"({"elevation":"-----","hsrc":"-----"})";
        ClickMap(*form, 35.52, 139.30);
        QTRY_VERIFY_WITH_TIMEOUT(form->Button35->isEnabled(), 20000);
        // The no-data text is taken as 0 m, and the point can be confirmed.
        QCOMPARE(form->Edit23->text(), QStringLiteral("0"));

        // The next lookup fails: until a point has its elevation nothing is left to confirm.
        qputenv("TOVENKA_ELEVATION_SERVICE", "http://127.0.0.1:1");
        // A different point, so neither the cached elevation nor the previous point's state can
        // enable confirm.
        ClickMap(*form, 35.50, 139.25);
        QTRY_VERIFY_WITH_TIMEOUT(form->Label30->text().startsWith(QStringLiteral("標高を取得できませんでした")), 20000);
        QVERIFY(!form->Button35->isEnabled());
        QVERIFY(form->Label26->text().isEmpty());
        QVERIFY(form->Edit23->text().isEmpty());
        // The word-wrapped label must be tall enough for its whole message at its width.
        QVERIFY(form->Label30->height() >= form->Label30->heightForWidth(form->Label30->width()));  // the whole message
        // Restores the fake's address for the last lookup.
        qputenv("TOVENKA_ELEVATION_SERVICE", address.toUtf8());

        // A point 5 km from the summit is refused and the picker stays open.
        service_->body = R"({"elevation":2000,"hsrc":"5m"})";
        // A degree of latitude is close to 111 km, so adding 5/111 degrees puts the point about 5
        // km north of the summit coordinates.
        ClickMap(*form, 35.362766 + 5.0 / 111.0, 138.73079);
        QTRY_VERIFY_WITH_TIMEOUT(form->Edit23->text() == QStringLiteral("2000"), 20000);
        // Confirming this point is refused with one message, and the picker stays in place.
        form->Button35->click();
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].contains(QStringLiteral("kmと富士山に近すぎます。")), qPrintable(messages_[0]));
        QVERIFY(form->Panel5->isVisible());
        QVERIFY(!form->Panel7->isVisible());
    }
};

int main(int argc, char** argv) {
    // Called before QApplication is made, the same order the program uses.
    PrepareApplication();  // as the program does
    QApplication app(argc, argv);
    ApplyJapaneseLook(app);  // the program's font, translations and dates
    // Test mode makes QStandardPaths use test locations, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    MapFaceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "map_face_test.moc"
