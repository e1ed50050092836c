/*
 * Sets the application's font, default locale and Qt's own Japanese translations, and reshapes a
 * QCalendarWidget into a Japanese month calendar. Weekday colours are set once on the calendar,
 * while public holidays are painted as pages are shown. A set of already painted years is shared
 * by the first painting and the page-change handler, and is freed when the calendar is destroyed.
 */
#include "app/window/japanese_look.h"

#include <QBoxLayout>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QSet>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>
#include <QTranslator>

#include "astro/japanese_holidays.h"

namespace tovenka {
namespace {

const QColor holidayRed(220, 0, 0);
const QColor saturdayBlue(0, 0, 220);

// A format with only its foreground set, so applying it to a date or weekday changes the text
// colour and nothing else.
QTextCharFormat Coloured(const QColor& colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

// Paints the public holidays of the shown month's year and of the years next to it (the first
// and last rows show days of the neighbouring months).
void MarkHolidays(QCalendarWidget* calendar, QSet<int>& markedYears, int shownYear) {
    // Showing a page of 2027 marks 2026, 2027 and 2028. Years already in the set are skipped, so
    // turning pages within the same years formats nothing again.
    for (int year = shownYear - 1; year <= shownYear + 1; ++year) {
        if (markedYears.contains(year)) continue;
        markedYears.insert(year);
        for (const PublicHoliday& h : JapanesePublicHolidays(year)) {
            QTextCharFormat format = Coloured(holidayRed);
            format.setToolTip(QString::fromStdString(h.name));
            calendar->setDateTextFormat(QDate(h.date.year, h.date.month, h.date.day), format);
        }
    }
}

}  // namespace

bool ApplyJapaneseLook(QApplication& app) {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    // Parented to the application so it lives as long as the app; when loading fails it is deleted
    // here, and no translator is installed.
    auto* translator = new QTranslator(&app);
    if (!translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    return true;
}

void MakeJapaneseCalendar(QCalendarWidget* calendar) {
    calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);  // 日 月 火 水 木 金 土
    calendar->setWeekdayTextFormat(Qt::Saturday, Coloured(saturdayBlue));
    calendar->setWeekdayTextFormat(Qt::Sunday, Coloured(holidayRed));

    // The title reads year, then month: the year's button goes before the month's, and the
    // year carries its "年".
    auto* yearEdit = calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    // These are looked up by the object names Qt gives the calendar's navigation children. If any
    // of them, or the bar's box layout, is missing, the title keeps Qt's own order.
    auto* yearButton = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* monthButton = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    QWidget* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    auto* layout = bar ? qobject_cast<QBoxLayout*>(bar->layout()) : nullptr;
    if (yearEdit && yearButton && monthButton && layout) {
        yearEdit->setSuffix(QStringLiteral("年"));
        layout->removeWidget(yearButton);
        layout->removeWidget(yearEdit);
        // Both widgets are inserted at the month button's index, the edit first and then the
        // button in front of it, so the bar reads year button, year edit, month button.
        const int month = layout->indexOf(monthButton);
        layout->insertWidget(month, yearEdit);
        layout->insertWidget(month, yearButton);
        // The button takes the edit's text, which now carries the 年 suffix.
        yearButton->setText(yearEdit->text());
    }

    // On the heap so the two handlers share one set; the destroyed connection frees it together
    // with the calendar.
    auto* markedYears = new QSet<int>;
    QObject::connect(calendar, &QObject::destroyed, [markedYears] { delete markedYears; });
    MarkHolidays(calendar, *markedYears, calendar->yearShown());
    QObject::connect(calendar, &QCalendarWidget::currentPageChanged, calendar,
                     [calendar, markedYears](int year, int) { MarkHolidays(calendar, *markedYears, year); });
}

}  // namespace tovenka
