#pragma once
// The choices panel: 計算方式 (標準 or 精密) and 天体 (太陽 or 月), side by side in the strip above
// the mini-map's frame. Its radio buttons write the window's state and follow it.
#include <QObject>

class QFrame;
class QLabel;
class QRadioButton;
class QWidget;

namespace tovenka {

class WindowState;

class ChoicesPanel : public QObject {
    Q_OBJECT
public:
    ChoicesPanel(QWidget* band, WindowState& state);

private:
    void ShowChoices();  // the buttons as the state has the choices

    WindowState& state_;
    QFrame* modelBox = nullptr;  // 計算方式
    QLabel* modelCaption = nullptr;
    QRadioButton* standardModelButton = nullptr;
    QRadioButton* preciseModelButton = nullptr;
    QFrame* bodyBox = nullptr;  // 天体
    QLabel* bodyCaption = nullptr;
    QRadioButton* sunButton = nullptr;
    QRadioButton* moonButton = nullptr;
};

}  // namespace tovenka
