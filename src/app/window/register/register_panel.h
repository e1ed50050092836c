#pragma once
// The register panel, over the control band: a point's latitude, longitude and elevation (from
// the map face or typed in), its distance and azimuth to the summit, the name, reading and
// description it is registered under, and the commands for that point's days.
#include <QObject>
#include <QPoint>
#include <optional>
#include <string>

#include "web/picked_point.h"

class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tovenka {

class WindowServices;
class WindowState;

class RegisterPanel : public QObject {
    Q_OBJECT
public:
    RegisterPanel(QWidget* form, WindowState& state, WindowServices& services);

    void Show();
    void Hide();
    void MoveTo(QPoint at);
    // The point confirmed on the map face: its three texts, the other boxes empty.
    void StartWith(const QString& latitude, const QString& longitude, const QString& elevation);
    // The point typed into the boxes; nothing, after saying so, when they do not read as one.
    std::optional<ConfirmedPoint> TypedPoint();
    void ShowDistanceAndAzimuth();  // from the state's view
    // 探す while no days are shown, 太陽を隠す while they are.
    void SetDaysShown(bool shown);
    // Registers the point under the typed name; the name registered, or nothing when refused.
    std::optional<std::string> Register();

Q_SIGNALS:
    void redrawClicked();      // 再描画
    void searchDaysClicked();  // ダイヤモンド富士を探す
    void hideSunClicked();     // 太陽を隠す
    void sunTimesClicked();    // 日の出　日の入の計算
    void helpClicked();
    void registerClicked();
    void placeAgainClicked();  // 場所の再設定
    void cancelClicked();
    void pointerEntered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowState& state_;
    WindowServices& services_;
    QFrame* panel = nullptr;  // Panel7
    QLabel *latitudeCaption = nullptr, *longitudeCaption = nullptr, *elevationCaption = nullptr;
    QLineEdit *latitudeBox = nullptr, *longitudeBox = nullptr, *elevationBox = nullptr;
    QPushButton* redrawButton = nullptr;
    QLabel* distanceAndAzimuth = nullptr;
    QLabel* nameCaption = nullptr;
    QLineEdit* nameBox = nullptr;
    QLabel* readingCaption = nullptr;
    QLineEdit* readingBox = nullptr;
    QLabel* descriptionCaption = nullptr;
    QLineEdit* descriptionBox = nullptr;
    QPushButton* searchDaysButton = nullptr;
    QPushButton* hideSunButton = nullptr;
    QPushButton* sunTimesButton = nullptr;
    QPushButton* helpButton = nullptr;
    QPushButton* registerButton = nullptr;
    QPushButton* placeAgainButton = nullptr;
    QPushButton* cancelButton = nullptr;
};

}  // namespace tovenka
