#include "wmgroups/calendar/data/TimeZoneConverter.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/calendar/data/zoneTable.h"
#include "wmgroups/utils/print.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace tuq::calendar::data {

namespace {

char const st_tag[] = "TUQ::calendar::data::TimeZoneConverter";

// Names of UTC itself, which no row carries; "GMT" is what an event names without a zone of its own.
char const* const st_utcNames[] = {"GMT",           "UTC",      "UCT",           "Universal", "Zulu",      "Greenwich",
                                   "GMT0",          "GMT+0",    "GMT-0",         "Etc/GMT",   "Etc/UTC",   "Etc/UCT",
                                   "Etc/Universal", "Etc/Zulu", "Etc/Greenwich", "Etc/GMT0",  "Etc/GMT+0", "Etc/GMT-0"};

bool prv_isUtc(std::string const& region) {
    return std::any_of(std::begin(st_utcNames), std::end(st_utcNames),
                       [&region](char const* name) { return region == name; });
}

// "+hh:mm:ss" or "-hh:mm:ss"; throws std::invalid_argument otherwise.
std::int64_t duration(char const* text) {
    int h = 0, m = 0, s = 0;
    char sign = 0;
    int used = 0;
    if (std::sscanf(text, "%c%d:%d:%d%n", &sign, &h, &m, &s, &used) != 4 || text[used] != '\0' ||
        (sign != '+' && sign != '-')) {
        throw std::invalid_argument(std::string("bad duration ") + text);
    }
    std::int64_t const value = h * 3600 + m * 60 + s;
    return sign == '-' ? -value : value;
}

TimeZoneConverter::Rule rule(char const* text, char const* time) {
    TimeZoneConverter::Rule r;
    int used = 0;
    if (std::sscanf(text, "%d;%d;%d%n", &r.week, &r.weekday, &r.month, &used) != 3 || text[used] != '\0' ||
        r.month < 1 || r.month > 12 || r.weekday < 0 || r.weekday > 6) {
        throw std::invalid_argument(std::string("bad rule ") + text);
    }
    if (r.week < 1 || r.week > 4) r.week = -1;
    r.time = duration(time);
    return r;
}

// Seconds of 00:00 on the rule's day in the year, as if UTC; false outside the calendar's years.
bool ruleDay(TimeZoneConverter::Rule const& r, unsigned year, std::int64_t& seconds) {
    DateTime day;
    day.date.year = static_cast<std::uint16_t>(year);
    day.date.month = static_cast<std::uint8_t>(r.month);
    day.date.day = 1;
    unsigned const first = day.date.weekday();
    unsigned const length = monthLength(year, static_cast<unsigned>(r.month));
    unsigned d = 1 + (static_cast<unsigned>(r.weekday) + 7 - first) % 7;
    if (r.week > 0) {
        d += 7 * static_cast<unsigned>(r.week - 1);
    } else {
        while (d + 7 <= length) d += 7;
    }
    day.date.day = d;
    return day.toSeconds(seconds);
}

}  // namespace

std::string zoneNameOf(std::string const& text) {
    std::string name = !text.empty() && text[0] == ':' ? text.substr(1) : text;
    std::string::size_type const folder = name.rfind("zoneinfo/");
    if (folder != std::string::npos) name.erase(0, folder + 9);
    return name;
}

std::string systemZoneName() {
    if (char const* tz = std::getenv("TZ"); tz && *tz) return zoneNameOf(tz);
    char link[PATH_MAX];
    ssize_t const length = ::readlink("/etc/localtime", link, sizeof link - 1);
    if (length > 0) return zoneNameOf(std::string(link, std::size_t(length)));
    std::string line;
    if (std::ifstream file("/etc/timezone"); std::getline(file, line) && !line.empty()) return zoneNameOf(line);
    return "UTC";
}

TimeZoneConverter const& TimeZoneConverter::instance() {
    static TimeZoneConverter const converter(systemZoneName());
    return converter;
}

TimeZoneConverter::TimeZoneConverter(std::string const& ownZone) {
    ORV_LOG(5) << st_tag << "::populateTimeZoneDB - List size=" << TIMEZONES_SPEC_SIZE;
    for (std::size_t i = 0; i < TIMEZONES_SPEC_SIZE; ++i) {
        auto const& row = listTimeZoneValues[i];
        try {
            Zone zone;
            zone.history = &zoneHistories[i];
            zone.offset = duration(row[5]);
            zone.adjustment = duration(row[6]);
            if (row[3][0] != '\0') {
                zone.daylight = true;
                zone.start = rule(row[7], row[8]);
                zone.end = rule(row[9], row[10]);
                ORV_LOG(5) << "Adding timezone \"" << row[0] << "\"";
            }
            if (!m_zones.emplace(row[0], zone).second) {
                ORV_LOG(2) << st_tag << "::populateTimeZoneDB - "
                           << "Failed to add Timezone to the DB:" << row[0];
            }
        } catch (std::invalid_argument const& e) {
            ORV_LOG(2) << st_tag << "::populateTimeZoneDB - "
                       << "Caught exception parsing timezone:" << e.what();
        }
    }
    if (auto const found = m_zones.find(ownZone); found != m_zones.end()) {
        m_own = &found->second;
    } else if (!prv_isUtc(ownZone)) {
        ORV_LOG(2) << st_tag << "::populateTimeZoneDB - "
                   << "No timezone for the phone's region: " << utils::escaped(ownZone) << "; reading it as UTC";
    }
}

TimeZoneConverter::Zone const* TimeZoneConverter::prv_find(std::string const& region) const {
    if (region.empty()) return m_own;
    if (auto const found = m_zones.find(region); found != m_zones.end()) return &found->second;
    return prv_isUtc(region) ? &m_utc : nullptr;
}

bool TimeZoneConverter::prv_inDaylight(Zone const& zone, std::int64_t utcSeconds) const {
    if (!zone.daylight) return false;
    DateTime local;
    if (!DateTime::fromSeconds(utcSeconds + zone.offset, false, local)) return false;
    std::int64_t startDay = 0, endDay = 0;
    if (!ruleDay(zone.start, local.date.year, startDay) || !ruleDay(zone.end, local.date.year, endDay)) return false;
    std::int64_t const start = startDay + zone.start.time - zone.offset;
    std::int64_t const end = endDay + zone.end.time - zone.offset - zone.adjustment;
    return start < end ? (utcSeconds >= start && utcSeconds < end) : (utcSeconds >= start || utcSeconds < end);
}

std::int64_t TimeZoneConverter::prv_offsetAt(Zone const& zone, std::int64_t utcSeconds) const {
    if (zone.history && utcSeconds < ZONE_HISTORY_END) {
        ZoneChange const* const begin = zoneChanges + zone.history->first;
        ZoneChange const* const end = begin + zone.history->count;
        ZoneChange const* const next = std::upper_bound(
            begin, end, utcSeconds, [](std::int64_t at, ZoneChange const& change) { return at < change.at; });
        return next == begin ? zone.history->offset1970 : (next - 1)->offset;
    }
    return zone.offset + (prv_inDaylight(zone, utcSeconds) ? zone.adjustment : 0);
}

// A change shows on the wall clock at its instant read with the larger of its two offsets: going
// forward, the end of the gap; going back, the end of the first pass. Until then the earlier offset
// holds, so a time in a gap or an overlap reads with the offset before the change.
std::int64_t TimeZoneConverter::prv_offsetOfLocal(Zone const& zone, std::int64_t localSeconds) const {
    ZoneHistory const& history = *zone.history;
    ZoneChange const* const changes = zoneChanges + history.first;
    auto const wall = [&](std::uint32_t i) {
        std::int64_t const before = i == 0 ? history.offset1970 : changes[i - 1].offset;
        return changes[i].at + std::max<std::int64_t>(before, changes[i].offset);
    };
    // The changes in effect at that wall time are a prefix: find its length.
    std::uint32_t low = 0, high = history.count;
    while (low < high) {
        std::uint32_t const middle = low + (high - low) / 2;
        if (wall(middle) <= localSeconds)
            low = middle + 1;
        else
            high = middle;
    }
    return low == 0 ? history.offset1970 : changes[low - 1].offset;
}

std::int64_t TimeZoneConverter::convertUTCtoLocalTime(std::int64_t utcSeconds, std::string const& region) const {
    Zone const* const zone = prv_find(region);
    if (!zone) {
        ORV_LOG(2) << st_tag << "::convertUTCtoLocalTime - "
                   << "Error getting timezone for region: " << utils::escaped(region);
        return utcSeconds;
    }
    return utcSeconds + prv_offsetAt(*zone, utcSeconds);
}

std::int64_t TimeZoneConverter::convertLocalTimeToUTC(std::int64_t localSeconds, std::string const& region) const {
    Zone const* const found = prv_find(region);
    if (!found) {
        ORV_LOG(2) << st_tag << "::convertLocalTimeToUTC - "
                   << "Error getting timezone for region: " << utils::escaped(region);
        return localSeconds;
    }
    Zone const& zone = *found;
    if (zone.history && localSeconds < ZONE_HISTORY_END) return localSeconds - prv_offsetOfLocal(zone, localSeconds);
    std::int64_t const asDaylight = localSeconds - zone.offset - zone.adjustment;
    if (zone.daylight && prv_inDaylight(zone, asDaylight)) return asDaylight;
    return localSeconds - zone.offset;
}

DateTime TimeZoneConverter::convertUTCtoLocalTime(DateTime const& utc, std::string const& region) const {
    std::int64_t seconds = 0;
    DateTime out = utc;
    if (utc.toSeconds(seconds)) DateTime::fromSeconds(convertUTCtoLocalTime(seconds, region), false, out);
    out.time.utc = 0;
    return out;
}

DateTime TimeZoneConverter::convertLocalTimeToUTC(DateTime const& local, std::string const& region) const {
    std::int64_t seconds = 0;
    DateTime out = local;
    if (local.toSeconds(seconds)) DateTime::fromSeconds(convertLocalTimeToUTC(seconds, region), true, out);
    out.time.utc = 1;
    return out;
}

}  // namespace tuq::calendar::data
