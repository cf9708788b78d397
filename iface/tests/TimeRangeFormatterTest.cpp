// The process runs in TZ=Europe/Berlin (see support.cpp); Python's zoneinfo gives the instants.
#include "support.h"

#include "iface/TimeRangeFormatter.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

namespace iface {
namespace {

using testing::LogCapture;

// Milliseconds since the epoch of Berlin wall-clock times "YYYY-MM-DD HH:MM:SS", from Python.
QHash<QString, long long> berlinInstants(const QStringList& times) {
    QProcess python;
    python.start("python3", {"-c",
                             "import sys, datetime, zoneinfo\n"
                             "z = zoneinfo.ZoneInfo('Europe/Berlin')\n"
                             "for line in sys.stdin.read().splitlines():\n"
                             "    d = datetime.datetime.strptime(line, '%Y-%m-%d %H:%M:%S')\n"
                             "    print(round(d.replace(tzinfo=z).timestamp() * 1000))\n"});
    python.write(times.join('\n').toUtf8() + '\n');
    python.closeWriteChannel();
    python.waitForFinished(-1);
    const QStringList out = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QHash<QString, long long> result;
    for (int i = 0; i < times.size() && i < out.size(); ++i) result.insert(times[i], out[i].toLongLong());
    return result;
}

TimeRangeFormatter::Rule rule(long long threshold, long long granularity, const char* text) {
    TimeRangeFormatter::Rule r;
    r.threshold = threshold;
    r.granularity = granularity;
    const QString t = QString::fromLatin1(text);
    r.formatter = [t](const long long&, const long long&) { return t; };
    return r;
}

const long long kMinute = 60 * 1000;
const long long kHour = 60 * kMinute;

TimeRangeFormatter makeFormatter() {
    TimeRangeFormatter f;
    f.setSameDayRules([](const long long&) { return QStringLiteral("same day"); },
                      {rule(kHour, kMinute, "minutes ago"), rule(3 * kHour, 0, "hours ago")});
    f.setDayRules([](const long long&) { return QStringLiteral("date"); },
                  {rule(1, 0, "yesterday"), rule(7, 0, "weekday")});
    return f;
}

struct Case {
    const char* timestamp;
    const char* now;
    const char* text;
    const char* validUntil;  // nullptr: valid for ever
    long long validFor;      // used when validUntil is nullptr and not -1
};

TEST(TimeRangeFormatter, RulesTable) {
    const Case cases[] = {
        // 58.5 minutes: the next whole minute of elapsed time.
        {"2026-06-10 11:01:30", "2026-06-10 12:00:00", "minutes ago", nullptr, 30 * 1000},
        // Exactly the threshold: the next rule takes over until its own threshold.
        {"2026-06-10 11:00:00", "2026-06-10 12:00:00", "hours ago", "2026-06-10 14:00:00", 0},
        // No rule left: the default, valid until midnight.
        {"2026-06-10 08:00:00", "2026-06-10 12:00:00", "same day", "2026-06-11 00:00:00", 0},
        // Spring forward: the day is 23 hours long, midnight comes an hour sooner.
        {"2026-03-29 00:00:30", "2026-03-29 05:00:00", "same day", "2026-03-30 00:00:00", 0},
        // Calendar days, not 24-hour spans: 20 minutes ago across midnight is yesterday.
        {"2026-06-09 23:50:00", "2026-06-10 00:10:00", "yesterday", "2026-06-11 00:00:00", 0},
        {"2026-03-28 23:00:00", "2026-03-29 00:30:00", "yesterday", "2026-03-30 00:00:00", 0},
        // Three days ago: rule 7 until the count reaches 7, across the autumn change.
        {"2026-10-22 10:00:00", "2026-10-25 12:00:00", "weekday", "2026-10-29 00:00:00", 0},
        {"2026-10-18 10:00:00", "2026-10-25 12:00:00", "date", nullptr, -1},
        {"2026-10-17 10:00:00", "2026-10-25 12:00:00", "date", nullptr, -1},
        // Later the same day: a negative age; the step is to the next whole minute.
        {"2026-06-10 10:05:30", "2026-06-10 10:00:00", "minutes ago", nullptr, 30 * 1000},
    };
    QStringList times;
    for (const Case& c : cases) {
        times << c.timestamp << c.now;
        if (c.validUntil) times << c.validUntil;
    }
    const QHash<QString, long long> at = berlinInstants(times);
    ASSERT_EQ(at.size(), QSet<QString>(times.begin(), times.end()).size()) << "python3 zoneinfo";
    const TimeRangeFormatter f = makeFormatter();
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 at %2").arg(c.timestamp, c.now).toStdString());
        const auto result = f.format(at[c.timestamp], at[c.now]);
        EXPECT_EQ(result.first, QString::fromLatin1(c.text));
        const long long expected = c.validUntil ? at[c.validUntil] - at[c.now] : c.validFor;
        EXPECT_EQ(result.second, expected);
    }
}

TEST(TimeRangeFormatter, FutureDayIsEmptyAndLogged) {
    const TimeRangeFormatter f = makeFormatter();
    const long long now = QDateTime(QDate(2026, 6, 10), QTime(12, 0)).toMSecsSinceEpoch();
    LogCapture log;
    const auto result = f.format(now + 24 * kHour, now);
    EXPECT_TRUE(result.first.isEmpty());
    EXPECT_EQ(result.second, -1);
    EXPECT_EQ(log.lines, QStringList({"TimeRangeFormatter[100]: Future timestamp??? -1"}));
}

TEST(TimeRangeFormatter, EmptyRuleListsUseTheDefaults) {
    TimeRangeFormatter f;
    f.setSameDayRules([](const long long&) { return QStringLiteral("today"); }, {});
    f.setDayRules([](const long long&) { return QStringLiteral("earlier"); }, {});
    const QDateTime noon(QDate(2026, 6, 10), QTime(12, 0));
    const auto same = f.format(noon.addSecs(-60).toMSecsSinceEpoch(), noon.toMSecsSinceEpoch());
    EXPECT_EQ(same.first, "today");
    EXPECT_EQ(same.second, 12 * kHour);
    const auto before = f.format(noon.addDays(-30).toMSecsSinceEpoch(), noon.toMSecsSinceEpoch());
    EXPECT_EQ(before.first, "earlier");
    EXPECT_EQ(before.second, -1);
}

}  // namespace
}  // namespace iface
