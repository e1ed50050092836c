#pragma once
// The program's look for its Japanese users, set once on the application: the interface font,
// Qt's own Japanese texts for the standard buttons and dialogs (はい, いいえ, キャンセル), Japanese
// dates, and the calendars laid out the Japanese way.
#include <QApplication>
#include <QCalendarWidget>

namespace tovenka {

// The font, the locale and Qt's Japanese translations. False when the translations are not
// installed (the standard buttons then keep Qt's English texts).
bool ApplyJapaneseLook(QApplication& app);

// A month calendar as a Japanese wall calendar: "2027年4月" in its title, 日 月 火 水 木 金 土
// with Sunday first, Sundays and public holidays red (the holiday's name as the day's hint),
// Saturdays blue.
void MakeJapaneseCalendar(QCalendarWidget* calendar);

}  // namespace tovenka
