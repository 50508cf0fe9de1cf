/*
 * Converts between calendar dates, their ten-character text and a day count. Parsing checks the
 * form first and then the calendar, so a parsed date is a real one.
 */
#include "core/CivilDate.h"

#include <cstdio>
#include <stdexcept>

namespace {
bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// m must be 1 to 12, as it indexes the table.
int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}
bool Digits(const std::string& s, size_t from, size_t count, int& out) {
    out = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return false;
        }
        out = out * 10 + (s[i] - '0');
    }
    return true;
}
}  // namespace

long CivilDate::DaysSinceEpoch() const {
    // Howard Hinnant's days_from_civil.
    int y = month <= 2 ? year - 1 : year;
    // Shifting by 399 makes the division round down for negative years too. For 1970-01-01, y is
    // 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 gives 0.
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::string FormatDate(const CivilDate& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
    return buf;
}

CivilDate ParseDate(const std::string& text) {
    CivilDate d;
    // The order matters: the length guards the indexing, and the month range guards DaysInMonth.
    bool ok = text.size() == 10 && text[2] == '/' && text[5] == '/' && Digits(text, 0, 2, d.day) &&
              Digits(text, 3, 2, d.month) && Digits(text, 6, 4, d.year) && d.year >= 1 &&
              d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= DaysInMonth(d.year, d.month);
    if (!ok) {
        throw std::invalid_argument("\"" + text + "\" is not a date in the form dd/MM/yyyy");
    }
    return d;
}

CivilDate Today() {
    platform::Device::LocalTime t = platform::Device::LocalNow();
    return {t.year, t.month, t.day};
}
