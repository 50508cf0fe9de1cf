#pragma once
#include <string>

#include "platform/Device.h"

// The save record's one date form, "dd/MM/yyyy": Gregorian, ASCII digits, whatever the
// device's regional settings.
struct CivilDate {
    int year = 1;
    int month = 1;
    int day = 1;
    bool operator==(const CivilDate&) const = default;
    // Days since 1970-01-01, for whole-day comparisons.
    long DaysSinceEpoch() const;
};

std::string FormatDate(const CivilDate& date);
// Throws std::invalid_argument naming the text when it is not a real date in the form.
CivilDate ParseDate(const std::string& text);
// Today on the device's local clock.
CivilDate Today();
