#pragma once
// The program's look for its Japanese users, set once on the application: the interface font,
// Qt's own Japanese texts for the standard buttons and dialogs (はい, いいえ, キャンセル), Japanese
// dates, and the calendars laid out the Japanese way.
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QTextCharFormat>

namespace tovenka {

// The font, the locale and Qt's Japanese translations. False when the translations are not
// installed (the standard buttons then keep Qt's English texts).
bool ApplyJapaneseLook(QApplication& app);

// A month calendar as a Japanese wall calendar: "2027年4月" in its title, 日 月 火 水 木 金 土
// with Sunday first, Sundays and public holidays red (the holiday's name as the day's hint),
// Saturdays blue.
void MakeJapaneseCalendar(QCalendarWidget* calendar);

// Marks days on such a calendar (bold on pale yellow, each with its text as the day's hint, after
// a holiday's name) over each day's own format, a holiday's red kept, and returns those formats
// for UnmarkCalendarDays. The holidays of a marked day's year are painted first, so that showing
// that year later does not paint over the mark.
using CalendarDayFormats = QList<QPair<QDate, QTextCharFormat>>;
CalendarDayFormats MarkCalendarDays(QCalendarWidget* calendar, const QList<QPair<QDate, QString>>& days);
// Gives the marked days their own formats back.
void UnmarkCalendarDays(QCalendarWidget* calendar, const CalendarDayFormats& own);

}  // namespace tovenka
