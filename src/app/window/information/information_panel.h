#pragma once
// The day information panel, above the calendar: the chosen day's date, sunrise and sunset, and
// with 月 the moonrise and moonset in a column beside them.
#include <QObject>

class QFrame;
class QLabel;
class QWidget;

namespace tovenka {

class WindowState;

class InformationPanel : public QObject {
    Q_OBJECT
public:
    InformationPanel(QWidget* band, WindowState& state);

    // The state's selected day at the current viewpoint; sets the sun's side to sunset.
    void ShowSunriseSunset();
    // The panel's place and columns for the body chosen.
    void PlaceDayInformation();
    void Show();
    void Hide();
    bool IsShown() const;

private:
    void ShowMoonriseMoonset();  // the moon's column with 月, or none

    WindowState& state_;
    QFrame* dayInformation = nullptr;  // Panel6
    QLabel* dateLine = nullptr;
    QLabel* sunriseLine = nullptr;
    QLabel* sunsetLine = nullptr;
    QLabel* moonriseLine = nullptr;
    QLabel* moonsetLine = nullptr;
};

}  // namespace tovenka
