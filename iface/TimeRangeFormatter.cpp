#include "iface/TimeRangeFormatter.h"

#include "iface/Log.h"

#include <QtCore/QDateTime>

#include <algorithm>

namespace iface {

namespace {

// 00:00 local time of the day `days` after the date, in ms since the epoch.
long long midnightAfter(const QDate& date, long long days) {
    return QDateTime(date.addDays(days), QTime(0, 0)).toMSecsSinceEpoch();
}

}  // namespace

void TimeRangeFormatter::setSameDayRules(DefaultFormatter defaultFormatter, const QList<Rule>& rules) {
    m_sameDayDefault = std::move(defaultFormatter);
    m_sameDayRules = rules;
}

void TimeRangeFormatter::setDayRules(DefaultFormatter defaultFormatter, const QList<Rule>& rules) {
    m_dayDefault = std::move(defaultFormatter);
    m_dayRules = rules;
}

TimeRangeFormatter::Result TimeRangeFormatter::format(const long long& timestamp, const long long& now) const {
    const QDate tsDate = QDateTime::fromMSecsSinceEpoch(timestamp).date();
    const QDate nowDate = QDateTime::fromMSecsSinceEpoch(now).date();
    const long long days = tsDate.daysTo(nowDate);
    const long long elapsed = now - timestamp;

    if (days == 0) {
        const long long untilMidnight = midnightAfter(tsDate, 1) - now;
        const auto rule = std::upper_bound(m_sameDayRules.begin(), m_sameDayRules.end(), elapsed,
                                           [](long long e, const Rule& r) { return e < r.threshold; });
        if (rule == m_sameDayRules.end()) return {m_sameDayDefault(timestamp), untilMidnight};
        long long validFor = std::min(rule->threshold - elapsed, untilMidnight);
        if (rule->granularity >= 1) {
            // Elapsed may be negative for a timestamp later on the same day: keep the remainder positive.
            long long rem = elapsed % rule->granularity;
            if (rem < 0) rem += rule->granularity;
            validFor = std::min(validFor, rule->granularity - rem);
        }
        return {rule->formatter(timestamp, elapsed), validFor};
    }
    if (days < 0) {
        Log::write("TimeRangeFormatter", 100, 2, QStringLiteral("Future timestamp??? %1").arg(days));
        return {QString(), -1};
    }
    const auto rule = std::lower_bound(m_dayRules.begin(), m_dayRules.end(), days,
                                       [](const Rule& r, long long d) { return r.threshold < d; });
    if (rule == m_dayRules.end() || m_dayRules.last().threshold == days) return {m_dayDefault(timestamp), -1};
    const QString text = rule->formatter(timestamp, elapsed);
    if (rule->granularity > 0) return {text, -1};
    const long long n = std::max(1LL, rule->threshold - days);
    return {text, midnightAfter(nowDate, n) - now};
}

}  // namespace iface
