#include "app/window/shared/japanese_look.h"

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

QTextCharFormat Coloured(const QColor& colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

// The years whose holidays a calendar shows already, kept on the calendar itself.
class HolidayYears : public QObject {
public:
    explicit HolidayYears(QObject* calendar) : QObject(calendar) {}
    QSet<int> years;
};

HolidayYears& HolidayYearsOf(QCalendarWidget* calendar) {
    for (QObject* child : calendar->children()) {
        if (auto* years = dynamic_cast<HolidayYears*>(child)) return *years;
    }
    return *new HolidayYears(calendar);
}

// Paints the public holidays of a year and of the years next to it (the first and last rows of a
// month show days of the neighbouring months), each year once.
void MarkHolidays(QCalendarWidget* calendar, int shownYear) {
    QSet<int>& markedYears = HolidayYearsOf(calendar).years;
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

const QColor markedDay(255, 236, 150);  // pale yellow

}  // namespace

bool ApplyJapaneseLook(QApplication& app) {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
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
    auto* yearButton = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* monthButton = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    QWidget* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    auto* layout = bar ? qobject_cast<QBoxLayout*>(bar->layout()) : nullptr;
    if (yearEdit && yearButton && monthButton && layout) {
        yearEdit->setSuffix(QStringLiteral("年"));
        layout->removeWidget(yearButton);
        layout->removeWidget(yearEdit);
        const int month = layout->indexOf(monthButton);
        layout->insertWidget(month, yearEdit);
        layout->insertWidget(month, yearButton);
        yearButton->setText(yearEdit->text());
    }

    MarkHolidays(calendar, calendar->yearShown());
    QObject::connect(calendar, &QCalendarWidget::currentPageChanged, calendar,
                     [calendar](int year, int) { MarkHolidays(calendar, year); });
}

CalendarDayFormats MarkCalendarDays(QCalendarWidget* calendar, const QList<QPair<QDate, QString>>& days) {
    CalendarDayFormats own;
    for (const auto& [date, text] : days) {
        MarkHolidays(calendar, date.year());
        const QTextCharFormat format = calendar->dateTextFormat(date);
        own << qMakePair(date, format);
        QTextCharFormat marked = format;
        marked.setFontWeight(QFont::Bold);
        marked.setBackground(markedDay);
        marked.setToolTip(format.toolTip().isEmpty() ? text : format.toolTip() + QStringLiteral("\n") + text);
        calendar->setDateTextFormat(date, marked);
    }
    return own;
}

void UnmarkCalendarDays(QCalendarWidget* calendar, const CalendarDayFormats& own) {
    // Last marked first, so a day marked twice gets its own format back.
    for (auto it = own.crbegin(); it != own.crend(); ++it) calendar->setDateTextFormat(it->first, it->second);
}

}  // namespace tovenka
