#pragma once
// The days panel: the days the body chosen meets the summit (the list and its caption), the
// calendar that marks them, the day's track over the view, its read-out under the mouse and the
// pinned points. One pipeline whatever the body and the model: the search gives the days' lines,
// the first one's date and the calendar's marks; the moon's phase and lit part are part of its
// lines and its track's texts.
#include <QDate>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <optional>

#include "alignment/body_track.h"
#include "alignment/time_scrub.h"
#include "base/choices.h"

class QCalendarWidget;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace tovenka {

class PreciseAim;
class WindowServices;
class WindowState;
enum class DaysShownFor;

class DaysPanel : public QObject {
    Q_OBJECT
public:
    // The commands, on the band among the library's controls.
    DaysPanel(QWidget* band, WindowState& state, WindowServices& services);
    void MakeDayList(QWidget* band);  // the list, its caption and the calendar, later on the band
    void Connect();                   // the controls' handlers, once the window has started

    // Searches the days of the state's viewpoint for the body and model chosen and shows them,
    // with the first one's track; `shownFor` is what they are searched for.
    void Search(DaysShownFor shownFor);
    void DrawTrackOnView();  // the selected day's track into the state's overlay
    void HideDayList();      // the list, its caption and the calendar's marks
    void HideShownDays();    // the list, its caption and the calendar, for a new view
    void ChooseToday();           // the calendar and the state's selected day on today
    void ShowSunTimesCalendar();  // the calendar, for the chosen day's sunrise and sunset
    void HideCalendar();
    void SetCommandStates(bool alignmentShown);  // 表示 while nothing is shown, 隠す while it is
    void AllowShowDays();                        // 表示 again, for a new view
    void ForgetTrack() { track_.trackInView = 0; }
    const Track& track() const { return track_; }
    const ScrubPoint& scrub() const { return scrub_; }
    // The track's point under the mouse with its read-out; nothing off the track.
    std::optional<ScrubPoint> ScrubAt(QPoint at);
    void ForgetScrub() { scrub_ = {}; }
    bool PinAtScrub(Qt::MouseButton button);  // the point read, pinned on the overlay

Q_SIGNALS:
    void showDaysClicked();  // ダイヤモンド富士を表示
    void hideSunClicked();   // 太陽を隠す
    void sunTimesClicked();  // 日の出　日の入り計算
    void sunTimesDayChosen();  // a calendar day, while it shows sunrise and sunset
    void dayListShown();
    void trackReplaced();     // the track the read-out belonged to is gone
    void overlayChanged();
    void trackDrawn(int diameterPixels);


public:
    void DayChosen();        // a day from the list
    void CalendarClicked();  // a day of the calendar

private:
    // The day list's caption, place and width; nullptr: the program's own model.
    void ShowDayListModel(const PreciseAim* aim);
    void ShowDayList(const QStringList& days, double firstDate);  // the days found, the first one's track
    void MarkCalendarDays(const QList<QPair<QDate, QString>>& days);  // bold, with the day's text as hint
    void ClearCalendarMarks();

    WindowState& state_;
    WindowServices& services_;
    DaysShownFor searchingFor_{};
    Track track_;                                        // the last track drawn
    ScrubPoint scrub_;                                   // the point under the mouse; x 0: none
    Body trackBody_ = Body::sun;                         // whose track it is
    QList<QPair<QDate, QTextCharFormat>> calendarMarks_; // days marked, with their own formats
    int standardDayListWidth_ = 0;                       // the list's width for dates alone
    int standardDayListLeft_ = 0;                        // and its left edge
    QString standardDayListCaption_;                     // the caption for the program's own days

    QPushButton* showDaysButton = nullptr;  // Button10
    QPushButton* hideSunButton = nullptr;   // Button11
    QPushButton* sunTimesButton = nullptr;  // Button39
    QLabel* dayListCaption = nullptr;       // Label21
    QComboBox* dayList = nullptr;           // ComboBox1
    QCalendarWidget* calendar = nullptr;    // MonthCalendar1
};

}  // namespace tovenka
