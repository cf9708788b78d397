#include "wmgroups/calendar/data/DateTime.h"

#include <cstdio>
#include <cstdlib>

namespace tuq::calendar::data {

Time const Time::Zero{};
DateTime const DateTime::Zero{};

namespace {

// n decimal digits at position; false when any is not a digit.
bool digits(std::string const& text, std::size_t position, std::size_t count, std::uint32_t& out) {
    if (text.size() < position + count) return false;
    std::uint32_t value = 0;
    for (std::size_t i = position; i < position + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
    }
    out = value;
    return true;
}

std::int64_t constexpr st_day = 86400;

// Days from 1970-01-01 to the first day of the year.
std::int64_t daysBeforeYear(unsigned year) {
    std::int64_t days = 0;
    for (unsigned y = st_firstYear; y < year; ++y) days += isLeapYear(y) ? 366 : 365;
    return days;
}

}  // namespace

bool isLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned monthLength(unsigned year, unsigned month) {
    static unsigned const lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

std::string Date::text() const {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04u%02u%02u", unsigned(year), unsigned(month), unsigned(day));
    return buffer;
}

bool Date::parse(std::string const& text) {
    std::uint32_t y, m, d;
    if (!digits(text, 0, 4, y) || !digits(text, 4, 2, m) || !digits(text, 6, 2, d)) return false;
    year = static_cast<std::uint16_t>(y);
    month = static_cast<std::uint8_t>(m);
    day = d;
    return true;
}

unsigned Date::weekday() const {
    DateTime at{*this, Time::Zero};
    std::int64_t seconds = 0;
    if (!at.toSeconds(seconds)) return 0;
    return static_cast<unsigned>((seconds / st_day + 4) % 7);
}

std::string Time::text() const {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02u%02u%02u%s", hour, minute, second, utc ? "Z" : "");
    return buffer;
}

bool Time::parse(std::string const& text) {
    std::uint32_t h, m, s;
    if (!digits(text, 0, 2, h) || !digits(text, 2, 2, m) || !digits(text, 4, 2, s)) return false;
    hour = h;
    minute = m;
    second = s;
    utc = text.size() > 6 && text[6] == 'Z';
    return true;
}

std::string DateTime::text() const { return date.text() + "T" + time.text(); }

bool DateTime::parse(std::string const& text) {
    DateTime parsed;
    if (!parsed.date.parse(text)) return false;
    if (text.size() > 8 && !parsed.time.parse(text.substr(9))) return false;
    *this = parsed;
    return true;
}

bool DateTime::toSeconds(std::int64_t& seconds) const {
    if (date.year < st_firstYear || date.year > st_lastYear || date.month < 1 || date.month > 12) return false;
    std::int64_t days = daysBeforeYear(date.year);
    for (unsigned m = 1; m < date.month; ++m) days += monthLength(date.year, m);
    days += static_cast<std::int64_t>(date.day) - 1;
    seconds = days * st_day + std::int64_t(time.hour) * 3600 + std::int64_t(time.minute) * 60 + time.second;
    return true;
}

bool DateTime::fromSeconds(std::int64_t seconds, bool utc, DateTime& out) {
    if (seconds < 0) return false;
    std::int64_t days = seconds / st_day;
    std::int64_t rest = seconds % st_day;
    unsigned year = st_firstYear;
    for (;; ++year) {
        if (year > st_lastYear) return false;
        std::int64_t const length = isLeapYear(year) ? 366 : 365;
        if (days < length) break;
        days -= length;
    }
    unsigned month = 1;
    while (days >= monthLength(year, month)) days -= monthLength(year, month++);
    DateTime result;
    result.date.year = static_cast<std::uint16_t>(year);
    result.date.month = static_cast<std::uint8_t>(month);
    result.date.day = static_cast<std::uint32_t>(days + 1);
    result.time.hour = static_cast<std::uint32_t>(rest / 3600);
    result.time.minute = static_cast<std::uint32_t>(rest / 60 % 60);
    result.time.second = static_cast<std::uint32_t>(rest % 60);
    result.time.utc = utc ? 1 : 0;
    out = result;
    return true;
}

Duration Duration::fromSeconds(std::int64_t seconds) {
    Duration d;
    d.negative = seconds < 0;
    std::uint64_t const s = d.negative ? 0 - static_cast<std::uint64_t>(seconds) : static_cast<std::uint64_t>(seconds);
    d.weeks = static_cast<std::uint32_t>(s / 604800);
    d.days = static_cast<std::uint32_t>(s / 86400 % 7);
    d.hours = static_cast<std::uint32_t>(s / 3600 % 24);
    d.minutes = static_cast<std::uint32_t>(s / 60 % 60);
    d.seconds = static_cast<std::uint32_t>(s % 60);
    return d;
}

std::int64_t Duration::toMinutes() const {
    std::int64_t const minutesTotal =
        std::int64_t(weeks) * 10080 + std::int64_t(days) * 1440 + std::int64_t(hours) * 60 + minutes + seconds / 60;
    return negative ? -minutesTotal : minutesTotal;
}

std::string Duration::text() const {
    char buffer[96];
    char const* sign = negative ? "-" : "+";
    if (weeks) {
        std::snprintf(buffer, sizeof buffer, "%sP%02uW", sign, weeks);
    } else {
        std::snprintf(buffer, sizeof buffer, "%sP%02uDT%02uH%02uM%02uS", sign, days, hours, minutes, seconds);
    }
    return buffer;
}

std::string UtcOffset::text() const {
    char buffer[32];
    char const* sign = negative ? "-" : "+";
    if (seconds) {
        std::snprintf(buffer, sizeof buffer, "%s%02u%02u%02u", sign, unsigned(hours), unsigned(minutes),
                      unsigned(seconds));
    } else {
        std::snprintf(buffer, sizeof buffer, "%s%02u%02u", sign, unsigned(hours), unsigned(minutes));
    }
    return buffer;
}

}  // namespace tuq::calendar::data
