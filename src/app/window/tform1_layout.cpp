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
#include "app/window/days/days_panel.h"
#include "app/window/information/information_panel.h"
#include "app/window/library/library_panel.h"
#include "app/window/map/map_panel.h"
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
    library_ = new LibraryPanel(this, Panel4, window_, *this);
    days_ = new DaysPanel(Panel4, window_, *this);
    MakeControls(this, Panel4, {
        {&F::Button32, "Button32", {368, 192, 33, 20}, "?", "左クリックでHELP表示、右クリックでQuessaのHP表示", bold},
        {&F::Label22, "Label22", {417, 196, 0, 0}, "QuessaのHP", "", small},
    });
    days_->MakeDayList(Panel4);
    MakeControls(this, Panel4, {{&F::Panel9, "Panel9", {552, 96, 217, 25}, "", "", hidden, QColor(255, 0, 0)}});
    MakeControls(this, Panel9, {{&F::Label9Notice, "Panel9Caption", {0, 0, 217, 25}, "インターネットに接続されていません", "", exactBox}});
    library_->MakeMiniMap(Panel4);
    // The day information above the calendar, and the choices above the mini-map's frame.
    information_ = new InformationPanel(Panel4, window_);
    window_.RestoreChoices();
    choices_ = new ChoicesPanel(Panel4, window_);

    Button32->installEventFilter(this);  // reacts on press, to any mouse button
    SetTextColour(Label22, linkBlue);
    {
        QFont f = Label22->font();
        f.setUnderline(true);
        Label22->setFont(f);
    }
    Label22->setCursor(Qt::PointingHandCursor);
    Label22->installEventFilter(this);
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

    // --- Map face, over everything ---
    map_ = new MapPanel(this, Panel4, window_, *this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
}

}  // namespace tovenka
