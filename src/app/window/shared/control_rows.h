#pragma once
// Controls made from rows of a table: name, place, caption, hint, flags and colour, each going
// to a member of the panel that owns it. The rows keep the controls' order, so later ones lie
// above earlier ones.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QSpinBox>
#include <QWebEngineView>
#include <initializer_list>
#include <type_traits>
#include <variant>

#include "app/window/shared/japanese_look.h"

namespace tovenka {

// Colours of the panels (the standard Windows system colours they were designed with).
inline const QColor menuColour(240, 240, 240);
inline const QColor moneyGreen(192, 220, 192);
inline const QColor panelGrey(128, 128, 128);
inline const QColor inactiveBorder(244, 247, 252);
inline const QColor light3D(227, 227, 227);
inline const QColor linkBlue(0, 0, 255);

// What a row asks of its control beyond name, place and caption.
enum ControlFlag : unsigned {
    hidden = 1u << 0,
    disabled = 1u << 1,
    small = 1u << 2,      // 11 px: captions that must fit the narrow boxes they were designed for
    bold = 1u << 3,       // 15 px bold: the "?" buttons
    exactBox = 1u << 4,   // a label given its whole rectangle rather than sized to its caption
};

// The member a control goes to; its type decides what kind of control the row makes.
template <class Owner>
using ControlSlot = std::variant<QFrame* Owner::*, QLabel* Owner::*, QPushButton* Owner::*, QLineEdit* Owner::*,
                                 QComboBox* Owner::*, QGroupBox* Owner::*, QRadioButton* Owner::*,
                                 QCheckBox* Owner::*, QCalendarWidget* Owner::*, QSpinBox* Owner::*,
                                 QPlainTextEdit* Owner::*, QWebEngineView* Owner::*>;

// One control: a label without a size is placed at the rectangle's corner and sized to its
// caption (a width then fixes its width); a panel is filled with its colour.
template <class Owner>
struct ControlRow {
    ControlSlot<Owner> slot;
    const char* name;
    QRect rect;
    const char* caption = "";
    const char* hint = "";
    unsigned flags = 0;
    QColor colour = {};
};

void SetPixels(QWidget* widget, int pixels, bool boldFont = false);
void SetTextColour(QWidget* widget, const QColor& colour);
// A caption wider than the room before the next control is drawn closer together (and, where
// that is not enough, smaller), so that the control does not cover its end.
void FitCaption(QLabel* label, int room);

template <typename Widget>
Widget* MakeControl(QWidget* parent, const char* name, const QRect& rect, const char* captionText, const char* hint,
                    unsigned flags, const QColor& colour) {
    const QString caption = QString::fromUtf8(captionText);
    Widget* w = nullptr;
    if constexpr (std::is_constructible_v<Widget, QString, QWidget*>) {
        w = new Widget(caption, parent);
    } else {
        w = new Widget(parent);
    }
    w->setObjectName(QString::fromLatin1(name));
    if (flags & small) SetPixels(w, 11);
    if (flags & bold) SetPixels(w, 15, true);
    if constexpr (std::is_same_v<Widget, QLabel>) {
        if (flags & exactBox) {
            w->setGeometry(rect);
        } else {
            w->move(rect.topLeft());
            w->adjustSize();
            if (rect.width() > 0) w->setFixedWidth(rect.width());
        }
    } else if (!rect.isNull()) {
        w->setGeometry(rect);
    }
    if constexpr (std::is_same_v<Widget, QFrame>) {
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
    }
    if constexpr (std::is_same_v<Widget, QCalendarWidget>) {
        w->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        MakeJapaneseCalendar(w);
    }
    if (*hint) w->setToolTip(QString::fromUtf8(hint));
    if (flags & disabled) w->setEnabled(false);
    if (flags & hidden) w->hide();
    return w;
}

// Makes the rows' controls on `parent`, in order, into `owner`'s members.
template <class Owner>
void MakeControls(Owner* owner, QWidget* parent, std::initializer_list<ControlRow<Owner>> rows) {
    for (const ControlRow<Owner>& row : rows) {
        std::visit(
            [&](auto member) {
                using Widget = std::remove_pointer_t<std::remove_reference_t<decltype(owner->*member)>>;
                owner->*member = MakeControl<Widget>(parent, row.name, row.rect, row.caption, row.hint, row.flags, row.colour);
            },
            row.slot);
    }
}

}  // namespace tovenka
