#pragma once
// Between the program's date values and the calendars' QDate.
#include <QDate>

#include "base/date_value.h"

namespace tovenka {

inline QDate ToQDate(double dateValue) {
    const CivilDate d = DecodeDate(dateValue);
    return QDate(d.year, d.month, d.day);
}

inline double FromQDate(const QDate& date) { return EncodeDate(date.year(), date.month(), date.day()); }

}  // namespace tovenka
