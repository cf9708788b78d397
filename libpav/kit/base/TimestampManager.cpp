#include "pavui/TimestampManager.h"

#include "pavui/LocaleManager.h"
#include "platform/system/LocaleHandler.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QHash>

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <memory>

namespace pavui {

namespace {

const qint64 st_hourMs = 3600000;
const qint64 st_minuteMs = 60000;

QString prv_tr(const char* text) { return QCoreApplication::translate("QObject", text); }

// The pattern is fetched once per locale: once per process would keep the first language's
// (12-hour) pattern after a change of language.
QString prv_timeOfDay(const QLocale& locale, const QTime& time) {
    thread_local QHash<QString, QString> st_patterns;
    const QLocale patternLocale = wm::system::LocaleHandler(2).locale();
    auto pattern = st_patterns.find(patternLocale.name());
    if (pattern == st_patterns.end())
        pattern = st_patterns.insert(patternLocale.name(), wm::utility::i18n::timeFormat(patternLocale, 1));
    return locale.toString(time, *pattern);
}

QString prv_formatTimeOfDay(qint64 ms) {
    return prv_timeOfDay(wm::system::LocaleHandler(2).locale(), QDateTime::fromMSecsSinceEpoch(ms).time());
}

QString prv_formatToday(qint64 ms) { return prv_tr("Today at %1").arg(prv_formatTimeOfDay(ms)); }

QString prv_formatYesterday(qint64 ms) { return prv_tr("Yesterday at %1").arg(prv_formatTimeOfDay(ms)); }

QString prv_formatMinutesAgo(qint64 elapsed) {
    const qint64 minutes = std::max<qint64>(1, elapsed / st_minuteMs);
    return prv_tr(minutes == 1 ? "%1 minute ago" : "%1 minutes ago").arg(QLocale().toString(minutes));
}

}  // namespace

TimestampManager::TimestampManager(wm::system::LocaleHandler* localeHandler, QSharedPointer<iface::Scheduler> clock)
    : m_scheduler(clock),
      m_localeHandler(localeHandler),
      m_dateFormatter(QStringLiteral("MMMd")),
      m_yearDateFormatter(QStringLiteral("yMMMd")),
      m_clock(std::move(clock)) {
    using Rule = iface::TimeRangeFormatter::Rule;
    const auto timeOfDay = [](const long long& t) { return prv_formatTimeOfDay(t); };
    const auto shortDate = [this](const long long& t) { return prv_formatShortDate(t); };
    const Rule lastHour{st_hourMs, st_minuteMs,
                        [](const long long&, const long long& elapsed) { return prv_formatMinutesAgo(elapsed); }};
    const Rule lastWeek{7, 0, [this](const long long& t, const long long&) { return prv_formatWeekdayAndTime(t); }};
    const Rule yesterday{2, 0, [](const long long& t, const long long&) { return prv_formatYesterday(t); }};

    iface::TimeRangeFormatter& recent = m_formatters[FormatRecent];
    recent.setSameDayRules(timeOfDay, {lastHour});
    recent.setDayRules(shortDate, {lastWeek});
    iface::TimeRangeFormatter& timeOrDate = m_formatters[FormatTimeOrDate];
    timeOrDate.setSameDayRules(timeOfDay, {});
    timeOrDate.setDayRules(shortDate, {});
    iface::TimeRangeFormatter& todayYesterday = m_formatters[FormatTodayYesterdayDate];
    todayYesterday.setSameDayRules([](const long long& t) { return prv_formatToday(t); }, {});
    todayYesterday.setDayRules(shortDate, {yesterday});
    iface::TimeRangeFormatter& weekday = m_formatters[FormatTimeWeekdayDate];
    weekday.setSameDayRules(timeOfDay, {});
    weekday.setDayRules(shortDate, {lastWeek});
}

TimestampManager::~TimestampManager() = default;

QString TimestampManager::formatRelativeTime(qint64 seconds, int mode) {
    if (seconds <= 0) return QString();
    const qint64 ms = seconds * 1000;
    QString text;
    if (mode == FormatDate)
        text = prv_formatShortDate(ms);
    else if (mode == FormatDuration)
        text = prv_formatDuration(ms);
    else if (m_formatters.contains(mode))
        text = m_scheduler.format(ms, m_formatters[mode]);
    LocaleManager::trackLocale();
    return text;
}

QString TimestampManager::prv_formatDuration(qint64 ms) const {
    const QLocale locale = wm::system::LocaleHandler(2).locale();
    const qint64 hours = ms / st_hourMs;
    const qint64 minutes = std::max<qint64>(1, (ms - hours * st_hourMs) / st_minuteMs);
    const QString minutesText = prv_tr("%1 mins").arg(locale.toString(minutes));
    if (hours == 0) return minutesText;
    return prv_tr("%1 %2").arg(prv_tr("%1 hours").arg(locale.toString(hours)), minutesText);
}

QString TimestampManager::prv_formatShortDate(qint64 ms) const {
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(ms);
    const int thisYear = QDateTime::fromMSecsSinceEpoch(prv_now()).date().year();
    return (date.date().year() == thisYear ? m_dateFormatter : m_yearDateFormatter).format(date);
}

QString TimestampManager::prv_formatWeekdayAndTime(qint64 ms) const {
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms);
    const QString day = m_localeHandler->locale().dayName(time.date().dayOfWeek(), QLocale::ShortFormat);
    return prv_tr("%1 %2").arg(day, prv_formatTimeOfDay(ms));
}

qint64 TimestampManager::prv_now() const { return m_clock ? m_clock->now() : QDateTime::currentMSecsSinceEpoch(); }

QString TimestampManager::formatLocalTimeInZone(const QString& zoneId) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(zoneId.toLocal8Bit().constData()));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(zone->clone(), status));
    if (U_FAILURE(status)) calendar.reset();
    const UDate now = UDate(prv_now());
    bool daylight = false;
    if (calendar) {
        calendar->setTime(now, status);
        daylight = U_SUCCESS(status) && calendar->inDaylightTime(status) && U_SUCCESS(status);
    }
    // The name follows the zone's current daylight state, as the time does.
    icu::UnicodeString name;
    zone->getDisplayName(daylight, icu::TimeZone::SHORT, name);
    std::string utf8;
    name.toUTF8String(utf8);
    const qint64 offset = zone->getRawOffset() + (daylight ? zone->getDSTSavings() : 0);
    const QTime time = QDateTime::fromMSecsSinceEpoch(prv_now() + offset, Qt::UTC).time();
    const QLocale locale = m_localeHandler->locale();
    return prv_tr("%1 %2").arg(locale.toString(time, wm::utility::i18n::timeFormat(locale, 1)),
                               QString::fromUtf8(utf8.c_str()));
}

}  // namespace pavui
