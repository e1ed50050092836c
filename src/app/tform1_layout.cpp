// TForm1's controls: names, positions, sizes, captions, hints and colours.
#include <QAbstractItemView>
#include <QFont>
#include <QWebEngineView>

#include "app/ring_shape.h"
#include "app/tform1.h"

namespace tovenka {
namespace {

// Colours of the panels (the standard Windows system colours they were designed with).
const QColor menuColour(240, 240, 240);
const QColor moneyGreen(192, 220, 192);
const QColor grey(128, 128, 128);
const QColor inactiveBorder(244, 247, 252);
const QColor light3D(227, 227, 227);
// Used by SetTextColour for the link-like captions Label22 and Label21.
const QColor linkBlue(0, 0, 255);

template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QFrame* MakePanel(QWidget* parent, const char* name, QRect geometry, const QColor& colour) {
    auto* panel = Named(new QFrame(parent), name);
    panel->setGeometry(geometry);
    // Without autoFillBackground, Qt would not paint the palette's Window colour and the panel
    // would show its parent through it.
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    panel->setPalette(p);
    return panel;
}

QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, const QString& text) {
    auto* label = Named(new QLabel(text, parent), name);
    label->move(x, y);
    // adjustSize fits the label to its text at creation. Labels that start empty are therefore
    // given fixed widths below, so later text is not clipped.
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry, const QString& caption,
                        const QString& hint = {}) {
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setGeometry(geometry);
    // An empty hint sets no tooltip at all.
    if (!hint.isEmpty()) button->setToolTip(hint);
    return button;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, QRect geometry) {
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setGeometry(geometry);
    return edit;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    // Both roles are set so that labels, which use WindowText, and edit-type widgets, which use
    // Text, take the colour.
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    widget->setPalette(p);
}

// Captions that must fit the narrow boxes they were designed for.
void SetPixels(QWidget* widget, int pixels) {
    QFont f = widget->font();
    // Sets a pixel size rather than a point size, so captions keep the same width on screens of
    // any density.
    f.setPixelSize(pixels);
    widget->setFont(f);
}

void SetBoldPixels(QWidget* widget, int pixels) {
    QFont f = widget->font();
    f.setBold(true);
    f.setPixelSize(pixels);
    widget->setFont(f);
}

}  // namespace

// Builds every child widget at fixed pixel positions: the control band Panel4, the register panel
// Panel7 over the same band, the lens preview Panel8, the scrub ring and read-out, and the
// full-window map face Panel5. Qt's parent-child ownership deletes them with the form. Later
// siblings stack above earlier ones, so creation order decides what covers what. Most optional
// widgets start hidden and are shown by handlers.
void TForm1::CreateControls() {
    // --- Control band ---
    Panel4 = MakePanel(this, "Panel4", QRect(0, normalClientHeight - bottomPanelHeightPixels, 1135, 338), menuColour);
    // Mouse tracking delivers moves without a pressed button, and the filter passes Panel4's
    // events to TForm1::eventFilter.
    Panel4->installEventFilter(this);
    Panel4->setMouseTracking(true);
    Label5 = MakeLabel(Panel4, "Label5", 23, 21, QStringLiteral("ﾋﾞｭｰﾎﾟｲﾝﾄ選択"));
    ComboBox3 = Named(new QComboBox(Panel4), "ComboBox3");
    ComboBox3->setGeometry(107, 17, 358, 20);
    ComboBox3->setEditable(true);
    // The box can be typed in, but NoInsert keeps typed text from becoming a new list entry.
    ComboBox3->setInsertPolicy(QComboBox::NoInsert);
    {
        QFont fixed(QStringLiteral("IPAGothic"));
        fixed.setStyleHint(QFont::Monospace);
        fixed.setFixedPitch(true);
        fixed.setPixelSize(12);
        ComboBox3->setFont(fixed);
        // The popup list gets the same fixed-pitch font as the edit line, so the lines look the
        // same in both.
        ComboBox3->view()->setFont(fixed);
    }
    GroupBox1 = Named(new QGroupBox(QStringLiteral("リストアップ項目"), Panel4), "GroupBox1");
    GroupBox1->setGeometry(24, 47, 353, 41);
    GroupBox1->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    RadioButton5 = Named(new QRadioButton(QStringLiteral("全地域（あいうえお順）"), GroupBox1), "RadioButton5");
    RadioButton5->setGeometry(8, 16, 129, 17);
    RadioButton6 = Named(new QRadioButton(QStringLiteral("夕日（日付順）"), GroupBox1), "RadioButton6");
    RadioButton6->setGeometry(144, 16, 97, 17);
    RadioButton7 = Named(new QRadioButton(QStringLiteral("朝日（日付順）"), GroupBox1), "RadioButton7");
    RadioButton7->setGeometry(248, 16, 97, 17);
    for (QWidget* w : {RadioButton5, RadioButton6, RadioButton7}) SetPixels(w, 11);
    Button12 = MakeButton(Panel4, "Button12", QRect(384, 53, 81, 17), QStringLiteral("ﾘｽﾄから抹消"));
    Button42 = MakeButton(Panel4, "Button42", QRect(384, 72, 81, 17), QStringLiteral("登録一覧図"));
    Label12 = MakeLabel(Panel4, "Label12", 22, 93, QString());
    Label12->setFixedWidth(450);
    Label12->setMinimumHeight(54);
    Label12->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Button10 = MakeButton(Panel4, "Button10", QRect(23, 151, 130, 20), QStringLiteral("ダイヤモンド富士を表示"),
                          QStringLiteral("この地点からのダイアモンド富士を表示します"));
    Button11 = MakeButton(Panel4, "Button11", QRect(163, 151, 130, 20), QStringLiteral("太陽を隠す"),
                          QStringLiteral("太陽の表示を隠します"));
    // Stays disabled until DrawSunTrackOnView enables it.
    Button11->setEnabled(false);
    Button39 = MakeButton(Panel4, "Button39", QRect(336, 151, 130, 20), QStringLiteral("日の出　日の入り計算"));
    Button29 = MakeButton(Panel4, "Button29", QRect(22, 193, 130, 20), QStringLiteral("新しいビューポイント"),
                          QStringLiteral("クリックすると地図を表示。　見たい場所をクリック"));
    Button13 = MakeButton(Panel4, "Button13", QRect(163, 192, 130, 20), QStringLiteral("画像ソフト起動"),
                          QStringLiteral("表示されている画像を画像ソフトで加工、保存"));
    Button32 = MakeButton(Panel4, "Button32", QRect(368, 192, 33, 20), QStringLiteral("?"),
                          QStringLiteral("左クリックでHELP表示、右クリックでQuessaのHP表示"));
    SetBoldPixels(Button32, 15);
    Button32->installEventFilter(this);  // reacts on press, to any mouse button
    Label22 = MakeLabel(Panel4, "Label22", 417, 196, QStringLiteral("QuessaのHP"));
    SetTextColour(Label22, linkBlue);
    {
        QFont f = Label22->font();
        f.setUnderline(true);
        Label22->setFont(f);
    }
    SetPixels(Label22, 11);
    Label22->adjustSize();
    Label22->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so clicks on the link reach TForm1 through the event filter.
    Label22->installEventFilter(this);
    Label21 = MakeLabel(Panel4, "Label21", 783, 6, QStringLiteral("ﾀﾞｲﾔﾓﾝﾄﾞ富士が見える日"));
    SetTextColour(Label21, linkBlue);
    // Label21, ComboBox1 and MonthCalendar1 stay hidden until ShowDayList fills the day list.
    Label21->hide();
    ComboBox1 = Named(new QComboBox(Panel4), "ComboBox1");
    ComboBox1->setGeometry(803, 25, 90, 20);
    SetPixels(ComboBox1, 11);
    ComboBox1->setToolTip(QStringLiteral("太陽が富士山頂に近い日付の状況を表示します"));
    ComboBox1->hide();
    MonthCalendar1 = Named(new QCalendarWidget(Panel4), "MonthCalendar1");
    MonthCalendar1->setGeometry(778, 46, 218, 167);
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);  // 7 columns in about 220 px
    MonthCalendar1->setToolTip(QStringLiteral("クリックした日付の太陽の位置を計算、表示します"));
    MonthCalendar1->hide();

    Panel6 = MakePanel(Panel4, "Panel6", QRect(832, 0, 145, 76), inactiveBorder);
    Label23 = MakeLabel(Panel6, "Label23", 8, 8, QString());
    Label24 = MakeLabel(Panel6, "Label24", 8, 30, QString());
    Label25 = MakeLabel(Panel6, "Label25", 8, 52, QString());
    // The labels start empty, so they need a fixed width for the text they receive later.
    for (QLabel* l : {Label23, Label24, Label25}) l->setFixedWidth(135);
    Panel6->hide();

    // A red band that carries the offline notice, hidden until needed.
    Panel9 = MakePanel(Panel4, "Panel9", QRect(552, 96, 217, 25), QColor(255, 0, 0));
    Label9Notice = MakeLabel(Panel9, "Panel9Caption", 0, 0, QStringLiteral("インターネットに接続されていません"));
    Label9Notice->setGeometry(0, 0, 217, 25);
    Label9Notice->setAlignment(Qt::AlignCenter);
    SetTextColour(Label9Notice, Qt::white);
    Panel9->hide();

    Panel10 = MakePanel(Panel4, "Panel10", QRect(480, 17, 287, 199), menuColour);
    WebBrowser2 = Named(new QWebEngineView(Panel10), "WebBrowser2");
    WebBrowser2->setGeometry(0, 0, 287, 199);
    Panel9->raise();  // the offline notice lies over the mini-map's frame
    Label22->raise();  // the link's last letters reach over the frame's edge

    // --- Register panel, over the control band ---
    Panel7 = MakePanel(this, "Panel7", QRect(0, normalClientHeight - bottomPanelHeightPixels, 473, 233), moneyGreen);
    Label9 = MakeLabel(Panel7, "Label9", 43, 13, QStringLiteral("緯度"));
    Label10 = MakeLabel(Panel7, "Label10", 129, 13, QStringLiteral("経度"));
    Label11 = MakeLabel(Panel7, "Label11", 190, 13, QStringLiteral("標高(m)"));
    Edit2 = MakeEdit(Panel7, "Edit2", QRect(23, 30, 73, 20));
    Edit3 = MakeEdit(Panel7, "Edit3", QRect(107, 31, 73, 20));
    Edit21 = MakeEdit(Panel7, "Edit21", QRect(190, 31, 49, 20));
    Button41 = MakeButton(Panel7, "Button41", QRect(248, 32, 49, 20), QStringLiteral("再描画"));
    Label7 = MakeLabel(Panel7, "Label7", 313, 22, QString());
    Label7->setFixedWidth(150);
    Label7->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label7->hide();
    Label8 = MakeLabel(Panel7, "Label8", 24, 64, QStringLiteral("地　　　　　　名"));
    Edit24 = MakeEdit(Panel7, "Edit24", QRect(104, 61, 337, 20));
    Label13 = MakeLabel(Panel7, "Label13", 24, 96, QStringLiteral("読み（例：ふじ）"));
    Edit25 = MakeEdit(Panel7, "Edit25", QRect(104, 90, 337, 20));
    Label6 = MakeLabel(Panel7, "Label6", 25, 122, QStringLiteral("説明"));
    Edit26 = MakeEdit(Panel7, "Edit26", QRect(65, 118, 376, 20));
    Button9 = MakeButton(Panel7, "Button9", QRect(24, 152, 145, 21), QStringLiteral("ダイヤモンドﾞ富士を探す"),
                         QStringLiteral("ダイアモンド富士が見える日付を自動計算します"));
    Button4 = MakeButton(Panel7, "Button4", QRect(184, 152, 121, 21), QStringLiteral("太陽を隠す"));
    // Stays disabled until Button9Click enables it.
    Button4->setEnabled(false);
    Button40 = MakeButton(Panel7, "Button40", QRect(312, 152, 129, 21), QStringLiteral("日の出　日の入の計算"));
    Button34 = MakeButton(Panel7, "Button34", QRect(24, 184, 25, 25), QStringLiteral("?"),
                          QStringLiteral("HELPを表示します"));
    SetBoldPixels(Button34, 15);
    Button31 = MakeButton(Panel7, "Button31", QRect(64, 184, 105, 25), QStringLiteral("登　　録"),
                          QStringLiteral("ライブラリに登録しますをすべて記入してから登録"));
    Button33 = MakeButton(Panel7, "Button33", QRect(184, 182, 121, 25), QStringLiteral("場所の再設定"));
    Button37 = MakeButton(Panel7, "Button37", QRect(312, 181, 129, 25), QStringLiteral("CANCEL"));
    Panel7->hide();

    // --- Lens preview, top right of the picture ---
    Panel8 = MakePanel(this, "Panel8", QRect(756, 0, 260, 201), grey);
    Panel8->setFrameShape(QFrame::Box);
    Panel8->setLineWidth(1);
    Image2 = Named(new QLabel(Panel8), "Image2");
    Image2->setGeometry(3, 3, 254, 169);
    // The preview image has no signals of its own, so its events reach TForm1::eventFilter.
    Image2->installEventFilter(this);
    Label14 = MakeLabel(Panel8, "Label14", 6, 178,
                        QStringLiteral("（参考）レンズ焦点距離　　　　　　　　　mm"));
    SetTextColour(Label14, Qt::white);
    SetPixels(Label14, 11);
    Label14->adjustSize();
    UpDown1 = Named(new QSpinBox(Panel8), "UpDown1");
    SetPixels(UpDown1, 11);
    // The focal length runs from 30 to 1000 mm in steps of 10, starting at 30.
    UpDown1->setRange(30, 1000);
    UpDown1->setSingleStep(10);
    UpDown1->setValue(30);
    UpDown1->setGeometry(128, 176, 62, 20);  // in the label's gap before "mm"
    Panel8->hide();

    // --- Time scrubbing marker and label ---
    Shape1 = Named(new RingShape(this), "Shape1");
    Shape1->hide();
    Memo2 = MakeEdit(this, "Memo2", QRect(0, 0, 129, 17));
    Memo2->setReadOnly(true);
    Memo2->setFrame(false);
    Memo2->setAlignment(Qt::AlignCenter);
    Memo2->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; border: none; }"));
    // Mouse events pass through the read-out to the widget beneath, so the label under the cursor
    // does not take the moves the scrubbing needs.
    Memo2->setAttribute(Qt::WA_TransparentForMouseEvents);
    Memo2->hide();

    // --- Map face ---
    Panel5 = MakePanel(this, "Panel5", QRect(0, 0, normalClientWidth, normalClientHeight), grey);
    Panel5->setToolTip(QStringLiteral("地図をクリックして撮影地点を決定します"));
    Label17 = MakeLabel(Panel5, "Label17", 10, 12,
                        QStringLiteral("富士山の見えるビューポイントをクリックして緯度、経度、標高を取得します"));
    SetTextColour(Label17, Qt::white);
    {
        QFont f = Label17->font();
        f.setPixelSize(13);
        Label17->setFont(f);
        Label17->adjustSize();
    }
    WebBrowser1 = Named(new QWebEngineView(Panel5), "WebBrowser1");
    // The web view shows the same instruction as Label17.
    WebBrowser1->setToolTip(Label17->text());
    Panel11 = MakePanel(Panel5, "Panel11", QRect(0, 40, 241, 533), light3D);
    Label18 = MakeLabel(Panel11, "Label18", 14, 25, QStringLiteral("緯度"));
    Label19 = MakeLabel(Panel11, "Label19", 14, 44, QStringLiteral("経度"));
    Label20 = MakeLabel(Panel11, "Label20", 14, 63, QStringLiteral("標高"));
    Label26 = MakeLabel(Panel11, "Label26", 43, 25, QString());
    Label27 = MakeLabel(Panel11, "Label27", 43, 43, QString());
    for (QLabel* l : {Label26, Label27}) l->setFixedWidth(120);
    Edit23 = MakeEdit(Panel11, "Edit23", QRect(43, 61, 70, 20));
    Button43 = MakeButton(Panel11, "Button43", QRect(120, 61, 60, 20), QStringLiteral("再描画"));
    Label31 = MakeLabel(Panel11, "Label31", 14, 88, QStringLiteral(" ﾀﾞｲﾔﾓﾝﾄﾞ富士の見える日　"));
    Label30 = MakeLabel(Panel11, "Label30", 14, 108, QString());
    Label32 = MakeLabel(Panel11, "Label32", 14, 126, QString());
    for (QLabel* l : {Label30, Label32}) l->setFixedWidth(220);
    for (QLabel* l : {Label30, Label31, Label32}) l->hide();
    Button35 = MakeButton(Panel11, "Button35", QRect(14, 147, 210, 24), QStringLiteral("この地点から富士山表示"),
                          QStringLiteral("タワー等の高い場所では標高を修正してから押してください"));
    // Stays disabled until a point is chosen on the map.
    Button35->setEnabled(false);
    Button7 = MakeButton(Panel11, "Button7", QRect(14, 176, 170, 24), QStringLiteral("キャンセル"));
    Button38 = MakeButton(Panel11, "Button38", QRect(194, 176, 30, 24), QStringLiteral("?"));
    SetBoldPixels(Button38, 15);
    CheckBox1 = Named(new QCheckBox(QStringLiteral("日付毎の参考図表示"), Panel11), "CheckBox1");
    CheckBox1->setGeometry(14, 214, 210, 20);
    Panel12 = MakePanel(Panel11, "Panel12", QRect(5, 238, 231, 290), light3D);
    RadioButton8 = Named(new QRadioButton(QStringLiteral("夕日"), Panel12), "RadioButton8");
    RadioButton8->setGeometry(10, 4, 80, 18);
    // The first radio button of the pair starts checked, so one of the two is always selected.
    RadioButton8->setChecked(true);
    RadioButton9 = Named(new QRadioButton(QStringLiteral("朝日"), Panel12), "RadioButton9");
    RadioButton9->setGeometry(100, 4, 80, 18);
    Label29 = MakeLabel(Panel12, "Label29", 10, 26, QString());
    Label29->setFixedWidth(210);
    MonthCalendar2 = Named(new QCalendarWidget(Panel12), "MonthCalendar2");
    MonthCalendar2->setGeometry(5, 44, 221, 167);
    MonthCalendar2->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar2->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);  // 7 columns in about 220 px
    Memo1 = Named(new QPlainTextEdit(Panel12), "Memo1");
    Memo1->setGeometry(5, 214, 221, 72);
    Memo1->setReadOnly(true);
    Panel12->hide();
    // Despite its name, this is a label: a red banner in 19-pixel white text, hidden at start.
    Panel13 = Named(new QLabel(Panel5), "Panel13");
    Panel13->setGeometry(0, 43, 255, 30);
    Panel13->setAlignment(Qt::AlignCenter);
    Panel13->setAutoFillBackground(true);
    {
        QPalette p = Panel13->palette();
        p.setColor(QPalette::Window, QColor(255, 0, 0));
        p.setColor(QPalette::WindowText, Qt::white);
        Panel13->setPalette(p);
        QFont f = Panel13->font();
        f.setPixelSize(19);
        Panel13->setFont(f);
    }
    Panel13->hide();
    Panel5->hide();

    Timer1 = Named(new QTimer(this), "Timer1");
    // The interval is 5000 ms. The timer is not started here.
    Timer1->setInterval(5000);
}

}  // namespace tovenka
