#pragma once
// The library panel: the list of viewpoints and its orders (by reading, or by the next sunset or
// sunrise day), the chosen entry's texts, deleting and editing an entry, the coming days as an
// iCalendar file, the map of all entries, and the mini-map of the viewpoint shown.
#include <QObject>
#include <QString>
#include <string>

#include "library/library_orders.h"
#include "library/viewpoint_lookup.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWebEngineView;
class QWidget;

namespace tovenka {

class WindowServices;
class WindowState;

class LibraryPanel : public QObject {
    Q_OBJECT
public:
    LibraryPanel(QWidget* form, QWidget* band, WindowState& state, WindowServices& services);
    void MakeMiniMap(QWidget* band);  // the mini-map's frame, made after the band's other controls
    void Connect();     // the controls' handlers, once the window has started

    void SetOnline(bool online);
    // The name of the entry the list's edit names (its text before " (", trimmed).
    std::string ChosenName() const;
    QString ListText() const;
    void SetListText(const QString& text);  // the list's edit, without it counting as a choice
    void ShowEntryInList(SelectionForm form);  // the state's entry as the list's edit shows it
    void ShowByReading();                   // 全地域（あいうえお順）: the list by reading, its text kept
    void CheckByReading();                  // the order's button, without it counting as a click
    void FillViewpointList();
    void RebuildLists();  // the orders anew from the library, then the list
    // The entry's texts under the list, and its next moon day with 月.
    void ShowViewpointInfo();
    // The mini-map of the state's viewpoint; first reloaded when asked.
    void ShowMiniMap(bool reloadFirst);
    void HoldMiniMap();   // its browser view waits for StartMiniMap
    void StartMiniMap();  // shown, with the viewpoint's map
    void FitMiniMap();    // the browser view filling its frame

    void DeleteChosenEntry();  // リストから抹消
    void EditChosenEntry();    // 編集: name, reading, description and position
    void ExportCalendar();     // ｶﾚﾝﾀﾞｰ出力: every entry's coming days as an iCalendar file
    void ShowListMap();        // 登録一覧図

Q_SIGNALS:
    void listChosen();      // an entry chosen from the list or typed
    void dateListChosen();  // a date order chosen: its first entry is shown
    void entryDeleted();    // the first entry of the file is in the list's edit
    void entryEdited(const std::string& name);

private:
    void SelectFirstOfDateList(ListMode mode);
    void MiniMapLoaded();
    std::string NextMoonDayText();  // the line for the viewpoint shown; empty when none

    WindowState& state_;
    WindowServices& services_;
    QWidget* form_;
    bool online_ = false;
    QLabel* listCaption = nullptr;  // Label5
    QComboBox* viewpointList = nullptr;  // ComboBox3
    QGroupBox* orderBox = nullptr;        // GroupBox1
    QRadioButton* byReadingButton = nullptr;
    QRadioButton* bySunsetButton = nullptr;
    QRadioButton* bySunriseButton = nullptr;
    QPushButton* deleteButton = nullptr;   // Button12
    QPushButton* listMapButton = nullptr;  // Button42
    QPushButton* editButton = nullptr;     // Button44
    QPushButton* calendarButton = nullptr; // Button45
    QLabel* entryText = nullptr;           // Label12
    QFrame* miniMapFrame = nullptr;        // Panel10
    QWebEngineView* miniMap = nullptr;     // WebBrowser2
};

}  // namespace tovenka
