// The short time texts of the lists ("5 minutes ago", a time, a weekday, a date) and durations. A text
// formatted inside a computed value refreshes itself when it would change and after a locale change.
#ifndef PAVUI_TIMESTAMPMANAGER_H
#define PAVUI_TIMESTAMPMANAGER_H

#include "iface/Scheduler.h"
#include "iface/TimeRangeFormatter.h"
#include "iface/TimestampScheduler.h"
#include "platform/utility/i18n/CustomDateFormatter.h"

#include <QtCore/QHash>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace wm::system {
class LocaleHandler;
}

namespace pavui {

class TimestampManager {
public:
    enum Format {
        FormatDuration = 0,
        FormatTimeWeekdayDate = 1,
        FormatTodayYesterdayDate = 2,
        FormatDate = 3,
        FormatTimeOrDate = 4,
        FormatRecent = 5,
    };

    // The handler stays the caller's. Without a clock the scheduler makes a timer-driven one when
    // first needed.
    explicit TimestampManager(wm::system::LocaleHandler* localeHandler,
                              QSharedPointer<iface::Scheduler> clock = QSharedPointer<iface::Scheduler>());
    virtual ~TimestampManager();

    // Seconds since the epoch; "" for 0 or less. Mode 0 reads the seconds as a duration.
    QString formatRelativeTime(qint64 seconds, int mode);
    // The current time of day in that zone and the zone's short name.
    QString formatLocalTimeInZone(const QString& zoneId);

private:
    QString prv_formatDuration(qint64 ms) const;
    QString prv_formatShortDate(qint64 ms) const;
    QString prv_formatWeekdayAndTime(qint64 ms) const;
    qint64 prv_now() const;

    iface::TimestampScheduler m_scheduler;
    QHash<int, iface::TimeRangeFormatter> m_formatters;
    wm::system::LocaleHandler* m_localeHandler;
    wm::utility::i18n::CustomDateFormatter m_dateFormatter;
    // A date of another year than today's carries its year: "Nov 14" alone reads as this year's.
    wm::utility::i18n::CustomDateFormatter m_yearDateFormatter;
    QSharedPointer<iface::Scheduler> m_clock;
};

}  // namespace pavui

#endif
