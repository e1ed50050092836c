// TForm1's construction and the window events it receives.
#include "app/window/tform1.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QDate>
#include <QMouseEvent>
#include <QPainter>
#include <QWebEngineView>
#include <algorithm>

#include "base/date_value.h"
#include "base/phase_timing.h"

namespace tovenka {

TForm1::TForm1(const WindowEnvironment& environment, QWidget* parent,
               const std::function<void(TForm1&)>& beforeStart)
    : QWidget(parent), environment_(environment) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tovenka"));
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);  // a click on the picture ends typing in the lens box
    resize(normalClientWidth, normalClientHeight);
    {
        const PhaseTimer timer("controls");
        CreateControls();
    }
    // Labels show library texts, page values and service replies: never as markup.
    for (QLabel* label : findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    if (beforeStart) beforeStart(*this);
    FormCreate();
}

TForm1::~TForm1() {
    // The controls outlive this object's members: closing hides them, and a list whose edit
    // loses the focus then reports a choice. No handler may run on the members destroyed next.
    for (QObject* child : findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, this, nullptr);
        child->removeEventFilter(this);
    }
}

double TForm1::Today() const {
    if (environment_.today > 0) return environment_.today;
    const QDate d = QDate::currentDate();
    return EncodeDate(d.year(), d.month(), d.day());
}

QString TForm1::AskSaveName(const QString& fileName, const QString& title, const QString& filter) {
    const QString suggested = QString::fromStdString(environment_.documentsFolder) + QLatin1Char('/') + fileName;
    return saveNameSink ? saveNameSink(suggested) : QFileDialog::getSaveFileName(this, title, suggested, filter);
}

namespace {

// A message box whose text, often holding names and fields from the library, is shown as it
// stands: never as markup.
int PlainMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QStringLiteral("Tovenka"), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec();
}

}  // namespace

void TForm1::ShowMessage(const QString& text) {
    if (messageSink) return messageSink(text);
    PlainMessageBox(this, QMessageBox::Information, text, QMessageBox::Ok);
}

bool TForm1::AskYesNo(const QString& text) {
    if (questionSink) return questionSink(text);
    return PlainMessageBox(this, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TForm1::ReportError(const std::string& message) {
    if (message.empty()) return;
    if (startupReport_) {
        // Gathered while the window starts, and shown once at the end as one summary.
        if (std::find(startupReport_->begin(), startupReport_->end(), message) == startupReport_->end()) {
            startupReport_->push_back(message);
        }
        return;
    }
    ShowMessage(QString::fromStdString(message));
}

void TForm1::ReportProblems(const std::vector<EntryProblem>& problems) {
    std::vector<std::string> texts;
    for (const EntryProblem& problem : problems) texts.push_back(EntryProblemText(problem));
    if (startupReport_) {
        for (const std::string& text : texts) ReportError(text);
    } else if (!texts.empty()) {
        ShowMessage(QString::fromStdString(ProblemSummary(texts)));
    }
}

void TForm1::ShowStartupReport() {
    if (!startupReport_) return;
    const std::vector<std::string> problems = std::move(*startupReport_);
    startupReport_.reset();
    if (!problems.empty()) ShowMessage(QString::fromStdString(ProblemSummary(problems)));
}

void TForm1::paintEvent(QPaintEvent*) {
    {
        QPainter painter(this);
        view_->Paint(painter);
    }
    if (firstPaintMs_ < 0) {
        firstPaintMs_ = MillisecondsSinceProgramStart();
        LogPhase("first-paint", firstPaintMs_);
        // Once this paint is on the screen.
        QTimer::singleShot(0, this, [this] { StartBrowsers(); });
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TForm1::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TForm1::ConnectHandlers() {
    library_->Connect();
    connect(library_, &LibraryPanel::listChosen, this, [this] { ComboBox3Change(); });
    connect(library_, &LibraryPanel::dateListChosen, this, [this] { ShowViewpointAndMiniMap(); });
    connect(library_, &LibraryPanel::entryDeleted, this, [this] { ShowViewpointAndMiniMap(); });
    connect(library_, &LibraryPanel::entryEdited, this, [this](const std::string& name) { EntryEdited(name); });
    connect(register_, &RegisterPanel::helpClicked, this, [this] { ShowHelp(); });
    connect(register_, &RegisterPanel::registerClicked, this, [this] { Button31Click(); });
    connect(register_, &RegisterPanel::cancelClicked, this, [this] { Button37Click(); });
    connect(register_, &RegisterPanel::redrawClicked, this, [this] { Button41Click(); });
    connect(register_, &RegisterPanel::searchDaysClicked, this, [this] { Button9Click(); });
    connect(register_, &RegisterPanel::pointerEntered, this, [this] { HideScrubMarker(); });
    ConnectPickerHandlers();
    ConnectAlignmentHandlers();
    connect(register_, &RegisterPanel::sunTimesClicked, this, [this] { Button40Click(); });
    connect(register_, &RegisterPanel::hideSunClicked, this, [this] { Button4Click(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Button32 && event->type() == QEvent::MouseButtonPress) {
        // The "?" reacts on pressing: the left button opens the help, any other the home page.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) ShowHelp();
        else OpenHomePage(false);
        return true;
    }
    if (watched == Label22 && event->type() == QEvent::MouseButtonRelease) {
        OpenHomePage(true);
        return true;
    }
    if (watched == Panel4) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) Panel4MouseMove();
        if (event->type() == QEvent::MouseButtonRelease) Panel4Click();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tovenka
