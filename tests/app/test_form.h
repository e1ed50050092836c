/*
 * Exposes the real window's child controls to the tests as typed pointers, found by object name
 * when the form is built, and forwards a few handlers that a list, calendar or page would
 * otherwise trigger. Each pointer member is filled by Control after the base window constructor
 * has made its widgets, so a renamed control, or one of another class, stops the run at once with
 * a fatal message instead of leaving a null pointer. The tests then click, set and read these
 * controls as a user would, and call the forwarding methods where the window would be notified by
 * something they cannot easily produce.
 */
#pragma once
// The window as the tests drive it: its controls found by their names, as a screenshot or a
// user's script finds them.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QRadioButton>
#include <QWebEngineView>
#include <QtGlobal>

#include "app/window/tform1.h"

class TestForm : public tovenka::TForm1 {
public:
    using TForm1::TForm1;

    // findChild searches every descendant and requires the type to match as well as the name, so a
    // control of another class under the same name counts as missing; qFatal ends the whole test
    // run.
    template <class Widget>
    Widget* Control(const char* name) const {
        auto* widget = findChild<Widget*>(QLatin1String(name));
        if (!widget) qFatal("no control named %s", name);
        return widget;
    }

    // Members are initialised in declaration order once the base window is fully built, so every
    // lookup sees the finished widget tree; as const pointers they stay fixed for the form's life.
    QFrame* const Panel4 = Control<QFrame>("Panel4");
    QFrame* const Panel9 = Control<QFrame>("Panel9");
    QFrame* const ModelPanel = Control<QFrame>("ModelPanel");
    QRadioButton* const ModelStandard = Control<QRadioButton>("ModelStandard");
    QRadioButton* const ModelPrecise = Control<QRadioButton>("ModelPrecise");
    QFrame* const BodyPanel = Control<QFrame>("BodyPanel");
    QRadioButton* const BodySun = Control<QRadioButton>("BodySun");
    QRadioButton* const BodyMoon = Control<QRadioButton>("BodyMoon");
    QFrame* const Panel6 = Control<QFrame>("Panel6");
    QLabel* const Label23 = Control<QLabel>("Label23");
    QLabel* const Label24 = Control<QLabel>("Label24");
    QLabel* const Label25 = Control<QLabel>("Label25");
    QLabel* const MoonriseLabel = Control<QLabel>("MoonriseLabel");
    QLabel* const MoonsetLabel = Control<QLabel>("MoonsetLabel");
    QFrame* const Panel8 = Control<QFrame>("Panel8");
    QLabel* const Image2 = Control<QLabel>("Image2");
    QSpinBox* const UpDown1 = Control<QSpinBox>("UpDown1");
    // Found only as a QWidget; the tests need nothing but its visibility.
    QWidget* const Shape1 = Control<QWidget>("Shape1");
    QLineEdit* const Memo2 = Control<QLineEdit>("Memo2");
    QPushButton* const Button13 = Control<QPushButton>("Button13");
    QFrame* const Panel7 = Control<QFrame>("Panel7");
    QLineEdit* const Edit2 = Control<QLineEdit>("Edit2");
    QLineEdit* const Edit3 = Control<QLineEdit>("Edit3");
    QLineEdit* const Edit21 = Control<QLineEdit>("Edit21");
    QLineEdit* const Edit24 = Control<QLineEdit>("Edit24");
    QLineEdit* const Edit25 = Control<QLineEdit>("Edit25");
    QLabel* const Label7 = Control<QLabel>("Label7");
    QPushButton* const Button41 = Control<QPushButton>("Button41");
    QPushButton* const Button9 = Control<QPushButton>("Button9");
    QPushButton* const Button31 = Control<QPushButton>("Button31");
    QPushButton* const Button29 = Control<QPushButton>("Button29");
    QFrame* const Panel5 = Control<QFrame>("Panel5");
    QWebEngineView* const WebBrowser1 = Control<QWebEngineView>("WebBrowser1");
    QFrame* const Panel11 = Control<QFrame>("Panel11");
    QLabel* const Label26 = Control<QLabel>("Label26");
    QLabel* const Label27 = Control<QLabel>("Label27");
    QLineEdit* const Edit23 = Control<QLineEdit>("Edit23");
    QLabel* const Label29 = Control<QLabel>("Label29");
    QLabel* const Label30 = Control<QLabel>("Label30");
    QLabel* const Label31 = Control<QLabel>("Label31");
    QLabel* const Label32 = Control<QLabel>("Label32");
    QPushButton* const Button35 = Control<QPushButton>("Button35");
    QPushButton* const Button7 = Control<QPushButton>("Button7");
    QCheckBox* const CheckBox1 = Control<QCheckBox>("CheckBox1");
    QFrame* const Panel12 = Control<QFrame>("Panel12");
    // Looked up as a QLabel in spite of its name; a different type would stop the run in Control.
    QLabel* const Panel13 = Control<QLabel>("Panel13");
    QRadioButton* const RadioButton9 = Control<QRadioButton>("RadioButton9");
    QCalendarWidget* const MonthCalendar2 = Control<QCalendarWidget>("MonthCalendar2");
    QComboBox* const ComboBox3 = Control<QComboBox>("ComboBox3");
    QRadioButton* const RadioButton5 = Control<QRadioButton>("RadioButton5");
    QLabel* const Label12 = Control<QLabel>("Label12");
    QPushButton* const Button12 = Control<QPushButton>("Button12");
    QPushButton* const Button44 = Control<QPushButton>("Button44");
    QPushButton* const Button45 = Control<QPushButton>("Button45");
    QWebEngineView* const WebBrowser2 = Control<QWebEngineView>("WebBrowser2");
    QFrame* const Panel10 = Control<QFrame>("Panel10");
    QPushButton* const Button10 = Control<QPushButton>("Button10");
    QPushButton* const Button11 = Control<QPushButton>("Button11");
    QPushButton* const Button39 = Control<QPushButton>("Button39");
    QLabel* const Label21 = Control<QLabel>("Label21");
    QComboBox* const ComboBox1 = Control<QComboBox>("ComboBox1");
    QCalendarWidget* const MonthCalendar1 = Control<QCalendarWidget>("MonthCalendar1");

    // The days panel's handlers of a day chosen from the list or the calendar.
    void ComboBox1Click() { daysPanel().DayChosen(); }
    // The calendar handler is called directly, since setting the selected date in code is not a
    // user's click.
    void MonthCalendar1Click() { daysPanel().CalendarClicked(); }

    // The map face's reading of the clicked point, as the page's notification runs it.
    void WebBrowser1CommandStateChange() { mapPanel().ReadClickedPoint(); }
};
