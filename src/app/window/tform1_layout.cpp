// TForm1's controls: names, positions, sizes, captions, hints and colours.
#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <QFont>
#include <QWebEngineView>
#include <initializer_list>
#include <type_traits>
#include <variant>

#include "app/window/choices/choices_panel.h"
#include "app/window/information/information_panel.h"
#include "app/window/register/register_panel.h"
#include "app/window/shared/control_rows.h"
#include "app/window/shared/japanese_look.h"
#include "app/window/tform1.h"

namespace tovenka {
namespace {

using F = TForm1;

}  // namespace

void TForm1::CreateControls() {
    const int bandTop = normalClientHeight - bottomPanelHeightPixels;

    // --- Control band ---
    MakeControls(this, this, {{&F::Panel4, "Panel4", {0, bandTop, 1135, 338}, "", "", 0, menuColour}});
    MakeControls(this, Panel4, {
        {&F::Label5, "Label5", {23, 21, 0, 0}, "ﾋﾞｭｰﾎﾟｲﾝﾄ選択"},
        {&F::ComboBox3, "ComboBox3", {107, 17, 358, 20}},
        {&F::GroupBox1, "GroupBox1", {24, 47, 353, 41}, "リストアップ項目"},
        {&F::Button12, "Button12", {384, 53, 81, 17}, "ﾘｽﾄから抹消"},
        {&F::Button42, "Button42", {384, 72, 81, 17}, "登録一覧図"},
        {&F::Button44, "Button44", {296, 192, 68, 20}, "編集", "選んだビューポイントの地名、読み、説明、位置を変更します", small},
        {&F::Button45, "Button45", {296, 172, 68, 18}, "ｶﾚﾝﾀﾞｰ出力", "ダイヤモンド富士の日をカレンダー（iCalendar）ファイルに書き出します", small},
        {&F::Label12, "Label12", {22, 93, 450, 0}},
        {&F::Button10, "Button10", {23, 151, 130, 20}, "ダイヤモンド富士を表示", "この地点からのダイアモンド富士を表示します"},
        {&F::Button11, "Button11", {163, 151, 130, 20}, "太陽を隠す", "太陽の表示を隠します", disabled},
        {&F::Button39, "Button39", {336, 151, 130, 20}, "日の出　日の入り計算"},
        {&F::Button29, "Button29", {22, 193, 130, 20}, "新しいビューポイント", "クリックすると地図を表示。　見たい場所をクリック"},
        {&F::Button32, "Button32", {368, 192, 33, 20}, "?", "左クリックでHELP表示、右クリックでQuessaのHP表示", bold},
        {&F::Label22, "Label22", {417, 196, 0, 0}, "QuessaのHP", "", small},
        {&F::Label21, "Label21", {783, 6, 0, 0}, "ﾀﾞｲﾔﾓﾝﾄﾞ富士が見える日", "", hidden},
        {&F::ComboBox1, "ComboBox1", {803, 25, 90, 20}, "", "太陽が富士山頂に近い日付の状況を表示します", small | hidden},
        {&F::MonthCalendar1, "MonthCalendar1", {778, 46, 218, 167}, "", "クリックした日付の太陽の位置を計算、表示します", hidden},
        {&F::Panel9, "Panel9", {552, 96, 217, 25}, "", "", hidden, QColor(255, 0, 0)},
        {&F::Panel10, "Panel10", {480, 17, 287, 199}, "", "", 0, menuColour},
    });
    MakeControls(this, GroupBox1, {
        {&F::RadioButton5, "RadioButton5", {8, 16, 129, 17}, "全地域（あいうえお順）", "", small},
        {&F::RadioButton6, "RadioButton6", {144, 16, 97, 17}, "夕日（日付順）", "", small},
        {&F::RadioButton7, "RadioButton7", {248, 16, 97, 17}, "朝日（日付順）", "", small},
    });
    MakeControls(this, Panel9, {{&F::Label9Notice, "Panel9Caption", {0, 0, 217, 25}, "インターネットに接続されていません", "", exactBox}});
    MakeControls(this, Panel10, {{&F::WebBrowser2, "WebBrowser2", {0, 0, 287, 199}}});
    // The day information above the calendar, and the choices above the mini-map's frame.
    information_ = new InformationPanel(Panel4, window_);
    window_.RestoreChoices();
    choices_ = new ChoicesPanel(Panel4, window_);

    ComboBox3->setEditable(true);
    ComboBox3->setInsertPolicy(QComboBox::NoInsert);
    {
        QFont fixed(QStringLiteral("IPAGothic"));
        fixed.setStyleHint(QFont::Monospace);
        fixed.setFixedPitch(true);
        fixed.setPixelSize(12);
        ComboBox3->setFont(fixed);
        ComboBox3->view()->setFont(fixed);
    }
    {
        // The day list: wide enough for its dates beside the drop-down arrow.
        QStyleOptionComboBox option;
        option.initFrom(ComboBox1);
        const QSize text(ComboBox1->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")), ComboBox1->height());
        ComboBox1->resize(std::max(ComboBox1->width(),
                                   ComboBox1->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, ComboBox1).width() + 4),
                          ComboBox1->height());
    }
    GroupBox1->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    Label12->setMinimumHeight(54);
    Label12->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Button32->installEventFilter(this);  // reacts on press, to any mouse button
    SetTextColour(Label22, linkBlue);
    {
        QFont f = Label22->font();
        f.setUnderline(true);
        Label22->setFont(f);
    }
    Label22->setCursor(Qt::PointingHandCursor);
    Label22->installEventFilter(this);
    SetTextColour(Label21, linkBlue);
    Label9Notice->setAlignment(Qt::AlignCenter);
    SetTextColour(Label9Notice, Qt::white);
    Panel4->installEventFilter(this);
    Panel4->setMouseTracking(true);
    Panel9->raise();   // the offline notice lies over the mini-map's frame
    Label22->raise();  // the link's last letters reach over the frame's edge

    // --- Register panel, over the control band ---
    register_ = new RegisterPanel(this, window_, *this);

    // --- The view's lens box, ring and yellow box, over the picture and the band ---
    view_ = new ViewPanel(this, Panel4, window_, *this);
    connect(view_, &ViewPanel::pointerEnteredLensBox, this, [this] { HideScrubMarker(); });

    // --- Map face ---
    MakeControls(this, this, {{&F::Panel5, "Panel5", {0, 0, normalClientWidth, normalClientHeight}, "",
                               "地図をクリックして撮影地点を決定します", hidden, panelGrey}});
    MakeControls(this, Panel5, {
        {&F::Label17, "Label17", {10, 12, 0, 0}, "富士山の見えるビューポイントをクリックして緯度、経度、標高を取得します"},
        {&F::WebBrowser1, "WebBrowser1", {}},
        {&F::Panel11, "Panel11", {0, 40, 241, 533}, "", "", 0, light3D},
    });
    MakeControls(this, Panel11, {
        {&F::Label18, "Label18", {14, 25, 0, 0}, "緯度"},
        {&F::Label19, "Label19", {14, 44, 0, 0}, "経度"},
        {&F::Label20, "Label20", {14, 63, 0, 0}, "標高"},
        {&F::Label26, "Label26", {43, 25, 120, 0}},
        {&F::Label27, "Label27", {43, 43, 120, 0}},
        {&F::Edit23, "Edit23", {43, 61, 70, 20}},
        {&F::Button43, "Button43", {120, 61, 60, 20}, "再描画"},
        {&F::Label31, "Label31", {14, 88, 0, 0}, " ﾀﾞｲﾔﾓﾝﾄﾞ富士の見える日　", "", hidden},
        {&F::Label30, "Label30", {14, 108, 220, 0}, "", "", hidden},
        {&F::Label32, "Label32", {14, 126, 220, 0}, "", "", hidden},
        {&F::Button35, "Button35", {14, 147, 210, 24}, "この地点から富士山表示", "タワー等の高い場所では標高を修正してから押してください", disabled},
        {&F::Button7, "Button7", {14, 176, 170, 24}, "キャンセル"},
        {&F::Button38, "Button38", {194, 176, 30, 24}, "?", "", bold},
        {&F::CheckBox1, "CheckBox1", {14, 214, 210, 20}, "日付毎の参考図表示"},
        {&F::Panel12, "Panel12", {5, 238, 231, 290}, "", "", hidden, light3D},
    });
    MakeControls(this, Panel12, {
        {&F::RadioButton8, "RadioButton8", {10, 4, 80, 18}, "夕日"},
        {&F::RadioButton9, "RadioButton9", {100, 4, 80, 18}, "朝日"},
        {&F::Label29, "Label29", {10, 26, 210, 0}},
        {&F::MonthCalendar2, "MonthCalendar2", {5, 44, 221, 167}},
        {&F::Memo1, "Memo1", {5, 214, 221, 72}},
    });
    MakeControls(this, Panel5, {{&F::Panel13, "Panel13", {0, 43, 255, 30}, "", "", hidden | exactBox}});
    SetTextColour(Label17, Qt::white);
    {
        QFont f = Label17->font();
        f.setPixelSize(13);
        Label17->setFont(f);
        Label17->adjustSize();
    }
    WebBrowser1->setToolTip(Label17->text());
    RadioButton8->setChecked(true);
    Label30->setWordWrap(true);  // the lookup's failure message takes two lines
    Label30->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label30->setFixedHeight(2 * Label30->fontMetrics().lineSpacing() + 2);
    Memo1->setReadOnly(true);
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

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
}

}  // namespace tovenka
