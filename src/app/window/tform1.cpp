// TForm1's construction and the window events it receives.
#include "app/window/tform1.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QDate>
#include <QMouseEvent>
#include <QPainter>
#include <QWebEngineView>

#include "base/date_value.h"
#include "base/phase_timing.h"

namespace tovenka {

TForm1::TForm1(const WindowEnvironment& environment, QWidget* parent,
               const std::function<void(TForm1&)>& beforeStart)
    : QWidget(parent), environment_(environment) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tovenka"));
    setMouseTracking(true);
    resize(normalClientWidth, normalClientHeight);
    {
        const PhaseTimer timer("controls");
        CreateControls();
    }
    if (beforeStart) beforeStart(*this);
    FormCreate();
}

TForm1::~TForm1() = default;

double TForm1::Today() const {
    if (environment_.today > 0) return environment_.today;
    const QDate d = QDate::currentDate();
    return EncodeDate(d.year(), d.month(), d.day());
}

void TForm1::ShowMessage(const QString& text) {
    if (messageSink) return messageSink(text);
    QMessageBox::information(this, QStringLiteral("Tovenka"), text);
}

bool TForm1::AskYesNo(const QString& text) {
    if (questionSink) return questionSink(text);
    return QMessageBox::question(this, QStringLiteral("Tovenka"), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void TForm1::ReportError(const std::string& message) {
    if (!message.empty()) ShowMessage(QString::fromStdString(message));
}

void TForm1::paintEvent(QPaintEvent*) {
    {
        QPainter painter(this);
        PaintView(painter);
    }
    if (firstPaintMs_ < 0) {
        firstPaintMs_ = MillisecondsSinceProgramStart();
        LogPhase("first-paint", firstPaintMs_);
        // Once this paint is on the screen.
        QTimer::singleShot(0, this, [this] { StartBrowsers(); });
    }
}

void TForm1::PaintView(QPainter& painter) {
    if (viewPicture_.isNull()) return;  // nothing is drawn before the first view
    painter.drawImage(0, 0, viewPicture_);
    if (state_.sun.sunOverlayShown > 0 && !sunOverlay_.isNull()) {
        // White leaves the picture as it is; the overlay's black drawing shows.
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.drawImage(0, 0, sunOverlay_);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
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
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    connect(ComboBox3->lineEdit(), &QLineEdit::returnPressed, this, [this] { ComboBox3Change(); });
    connect(RadioButton5, &QRadioButton::clicked, this, [this] { RadioButton5Click(); });
    connect(RadioButton6, &QRadioButton::clicked, this, [this] { RadioButton6Click(); });
    connect(RadioButton7, &QRadioButton::clicked, this, [this] { RadioButton7Click(); });
    connect(Button12, &QPushButton::clicked, this, [this] { Button12Click(); });
    connect(Button42, &QPushButton::clicked, this, [this] { Button42Click(); });
    connect(Button13, &QPushButton::clicked, this, [this] { Button13Click(); });
    connect(Button34, &QPushButton::clicked, this, [this] { ShowHelp(); });
    connect(Button38, &QPushButton::clicked, this, [this] { ShowHelp(); });
    connect(UpDown1, &QSpinBox::valueChanged, this, [this] { FrameLensPreview(); });
    connect(Button31, &QPushButton::clicked, this, [this] { Button31Click(); });
    connect(Button37, &QPushButton::clicked, this, [this] { Button37Click(); });
    connect(Button41, &QPushButton::clicked, this, [this] { Button41Click(); });
    connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    ConnectPickerHandlers();
    ConnectAlignmentHandlers();
    connect(Button39, &QPushButton::clicked, this, [this] { Button39Click(); });
    connect(Button40, &QPushButton::clicked, this, [this] { Button40Click(); });
    connect(Button11, &QPushButton::clicked, this, [this] { Button11Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(MonthCalendar1, &QCalendarWidget::clicked, this, [this] { MonthCalendar1Click(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image2 && PreviewMouseEvent(event)) return true;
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
        if (event->type() == QEvent::MouseMove) Panel4MouseMove();
        if (event->type() == QEvent::MouseButtonRelease) Panel4Click();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tovenka
