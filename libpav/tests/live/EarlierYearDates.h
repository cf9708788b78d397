// Test helper: what a screen draws checked against the times the store holds. A date of an earlier
// year drawn without its year reads as this year's ("Nov 14" for a post of 14 November last year).
// Each stored time of an earlier year gives the short date the lists draw for it; a drawn text that
// holds that date without the year is a fault, unless a stored time of this year has the same short
// date (the text may then be that one's).
#ifndef PAV_LIBPAV_TESTS_LIVE_EARLIERYEARDATES_H
#define PAV_LIBPAV_TESTS_LIVE_EARLIERYEARDATES_H

#include "platform/utility/i18n/CustomDateFormatter.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>

namespace pav::test {

// A year every zone has left behind (the one before the year of UTC-12): the test and the phone it
// looks at may keep different zones, and about New Year the year of "now" differs between them.
inline int everyZonesLastYear(qint64 now = QDateTime::currentMSecsSinceEpoch()) {
    return QDateTime::fromMSecsSinceEpoch(now, Qt::UTC).addSecs(-12 * 3600).date().year() - 1;
}

// The faults, one a line: the drawn text, the stored time it shows. Times in ms since the epoch.
inline QStringList datesWithoutTheirYear(const QStringList& drawn, const QList<qint64>& stored,
                                         qint64 now = QDateTime::currentMSecsSinceEpoch(),
                                         const QLocale& locale = QLocale()) {
    const wm::utility::i18n::CustomDateFormatter shortDate(QStringLiteral("MMMd"), locale);
    const int thisYear = QDateTime::fromMSecsSinceEpoch(now).date().year();
    QSet<QString> thisYears;
    for (qint64 ms : stored) {
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms);
        if (time.date().year() == thisYear) thisYears << shortDate.format(time);
    }
    QStringList faults;
    for (qint64 ms : stored) {
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms);
        const int year = time.date().year();
        const QString date = shortDate.format(time);
        if (year >= thisYear || thisYears.contains(date)) continue;
        const QRegularExpression shown(QStringLiteral("(^|\\W)") + QRegularExpression::escape(date) +
                                       QStringLiteral("(\\W|$)"));
        for (const QString& text : drawn)
            if (text.contains(shown) && !text.contains(QString::number(year)))
                faults << QStringLiteral("\"%1\" shows %2 without its year").arg(text, time.toString(Qt::ISODate));
    }
    return faults;
}

}  // namespace pav::test

#endif
