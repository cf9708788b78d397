// Calendar value types: date, time of day and their combination, with the seconds since 1970
// that the compact records and the recurrence use.
#ifndef TUQ_CALENDAR_DATA_DATETIME_H
#define TUQ_CALENDAR_DATA_DATETIME_H

#include <cstdint>
#include <string>

namespace tuq::calendar::data {

struct Date {
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint32_t day = 0;

    // "%04d%02d%02d".
    std::string text() const;
    // The first 8 characters as 4, 2 and 2 digits, unvalidated; false when shorter or not digits.
    bool parse(std::string const& text);
    // 0 Sunday.
    unsigned weekday() const;

    friend bool operator==(Date const& a, Date const& b) {
        return a.year == b.year && a.month == b.month && a.day == b.day;
    }
    friend bool operator!=(Date const& a, Date const& b) { return !(a == b); }
    friend bool operator<(Date const& a, Date const& b) {
        if (a.year != b.year) return a.year < b.year;
        if (a.month != b.month) return a.month < b.month;
        return a.day < b.day;
    }
};

struct Time {
    std::uint32_t hour = 0;
    std::uint32_t minute = 0;
    std::uint32_t second = 0;
    std::uint8_t utc = 0;

    static Time const Zero;
    // "%02d%02d%02d" and "Z" when UTC.
    std::string text() const;
    bool parse(std::string const& text);

    // The UTC flag takes no part.
    friend bool operator==(Time const& a, Time const& b) {
        return a.hour == b.hour && a.minute == b.minute && a.second == b.second;
    }
    friend bool operator!=(Time const& a, Time const& b) { return !(a == b); }
    friend bool operator<(Time const& a, Time const& b) {
        if (a.hour != b.hour) return a.hour < b.hour;
        if (a.minute != b.minute) return a.minute < b.minute;
        return a.second < b.second;
    }
};

bool isLeapYear(unsigned year);
unsigned monthLength(unsigned year, unsigned month);

// Years the calendar handles; later dates are refused rather than moved.
constexpr unsigned st_firstYear = 1970;
constexpr unsigned st_lastYear = 2100;

struct DateTime {
    Date date;
    Time time;

    // Not set.
    static DateTime const Zero;

    bool isZero() const { return *this == Zero; }
    // 16 characters with "Z" when UTC, else 15.
    std::string text() const;
    // At least 8 characters: the date, and from the tenth on the time.
    bool parse(std::string const& text);

    // Days since 1970 times 86400 plus the time, whatever the UTC flag; false for a date outside
    // 1970 to 2100 or a month outside 1 to 12.
    bool toSeconds(std::int64_t& seconds) const;
    // False (out unchanged) for seconds outside 1970-01-01 to the end of 2100.
    static bool fromSeconds(std::int64_t seconds, bool utc, DateTime& out);

    friend bool operator==(DateTime const& a, DateTime const& b) { return a.date == b.date && a.time == b.time; }
    friend bool operator!=(DateTime const& a, DateTime const& b) { return !(a == b); }
    friend bool operator<(DateTime const& a, DateTime const& b) {
        if (a.date != b.date) return a.date < b.date;
        return a.time < b.time;
    }
};

struct Duration {
    bool negative = false;
    std::uint32_t weeks = 0;
    std::uint32_t days = 0;
    std::uint32_t hours = 0;
    std::uint32_t minutes = 0;
    std::uint32_t seconds = 0;

    static Duration fromSeconds(std::int64_t seconds);
    std::int64_t toMinutes() const;
    // "+P02W" when there are weeks, else "-P00DT00H15M00S".
    std::string text() const;
};

struct UtcOffset {
    bool negative = false;
    std::uint8_t hours = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;

    // "-0500", or "-050030" with seconds.
    std::string text() const;
};

}  // namespace tuq::calendar::data

#endif
