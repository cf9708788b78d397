// The time texts at an injected clock in Berlin time (German locale), with Python's zoneinfo as the
// oracle for instants and midnights: the mode tables, a daylight-saving day, the midnight roll-over
// of a refreshing text, durations and the timer control.
#include "iface/ObservableMonitor.h"
#include "iface/tests/ManualClock.h"
#include "iface/tests/support.h"
#include "pavui/Timer.h"
#include "pavui/TimestampManager.h"
#include "platform/system/LocaleHandler.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMap>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using wm::system::LocaleHandler;

using iface::testing::ManualClock;

// Every Berlin local time the tests name; Python's zoneinfo turns each into milliseconds since the
// epoch and into the midnights that start the next day and the seventh day after its date.
const char* const st_berlinTimes[] = {
    "2026-03-22 12:00:00", "2026-03-23 12:00:00", "2026-03-28 23:00:00", "2026-03-29 01:30:00", "2026-03-29 03:30:00",
    "2026-03-29 11:02:00", "2026-03-29 11:30:00", "2026-03-29 12:00:00", "2026-07-01 12:00:00", "2026-12-09 10:00:00",
    "2026-12-09 23:59:00", "2026-12-10 10:00:00", "2026-12-14 23:59:00", "2026-12-15 08:05:00", "2026-12-15 23:50:00",
    "2026-12-16 08:05:00", "2026-12-16 11:00:00", "2026-12-16 11:00:01", "2026-12-16 11:59:30", "2026-12-16 12:00:00",
    "2026-12-16 12:30:00", "2026-12-16 23:30:00", "2026-12-16 23:50:00", "2026-12-16 23:59:00", "2026-12-17 00:05:00",
    "2026-12-17 09:00:00", "2025-11-14 09:00:00", "2026-12-31 23:50:00", "2027-01-01 00:05:00",
};

struct BerlinTime {
    qint64 ms = 0;
    qint64 nextMidnight = 0;
    qint64 seventhMidnight = 0;
};

// One Python run for all of them.
const QMap<QString, BerlinTime>& prv_oracle() {
    static const QMap<QString, BerlinTime> st_times = [] {
        QStringList arguments = {"-c",
                                 "import datetime, sys, zoneinfo\n"
                                 "z = zoneinfo.ZoneInfo('Europe/Berlin')\n"
                                 "def ms(d): return round(d.timestamp() * 1000)\n"
                                 "for s in sys.argv[1:]:\n"
                                 "    t = datetime.datetime.fromisoformat(s).replace(tzinfo=z)\n"
                                 "    m = [ms(datetime.datetime.combine(t.date() + datetime.timedelta(days=n), "
                                 "datetime.time(), z)) for n in (1, 7)]\n"
                                 "    print(s, ms(t), *m, sep='|')\n"};
        for (const char* time : st_berlinTimes) arguments << time;
        QProcess process;
        process.start("python3", arguments);
        QMap<QString, BerlinTime> times;
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            ADD_FAILURE() << process.readAllStandardError().toStdString();
            return times;
        }
        for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split('|');
            times.insert(fields.value(0),
                         {fields.value(1).toLongLong(), fields.value(2).toLongLong(), fields.value(3).toLongLong()});
        }
        return times;
    }();
    return st_times;
}

BerlinTime prv_berlinTime(const QString& local) {
    if (!prv_oracle().contains(local)) ADD_FAILURE() << "not in st_berlinTimes: " << local.toStdString();
    return prv_oracle().value(local);
}
qint64 berlin(const QString& local) { return prv_berlinTime(local).ms; }
qint64 nextMidnight(const QString& local) { return prv_berlinTime(local).nextMidnight; }
qint64 seventhMidnight(const QString& local) { return prv_berlinTime(local).seventhMidnight; }

// German for the life of the test, from before the manager is made.
struct GermanLocale {
    GermanLocale() { set("de_DE"); }
    ~GermanLocale() { set("en_US"); }
    static void set(const char* name) {
        LocaleHandler::setSystemLocale(QLocale(name));
        QLocale::setDefault(QLocale(name));
    }
};

class TimestampManagerTest : public ::testing::Test {
protected:
    GermanLocale m_german;
    ManualClock* m_clock = new ManualClock;
    LocaleHandler m_handler{1};
    TimestampManager m_manager{&m_handler, QSharedPointer<iface::Scheduler>(m_clock)};
};

TEST_F(TimestampManagerTest, PythonAndQtAgreeOnBerlinTime) {
    // The texts below are local times of Qt's time zone: the program runs in Berlin time.
    for (const char* local : {"2026-12-16 12:00:00", "2026-03-29 01:30:00", "2026-03-29 03:30:00"})
        EXPECT_EQ(berlin(local), QDateTime::fromString(local, "yyyy-MM-dd HH:mm:ss").toMSecsSinceEpoch()) << local;
}

TEST_F(TimestampManagerTest, TheModeTables) {
    struct Case {
        const char* now;
        const char* timestamp;
        int mode;
        const char* text;
    } const cases[] = {
        // Wednesday noon in winter.
        {"2026-12-16 12:00:00", "2026-12-16 11:59:30", 5, "1 minute ago"},
        {"2026-12-16 12:00:00", "2026-12-16 11:00:01", 5, "59 minutes ago"},
        {"2026-12-16 12:00:00", "2026-12-16 11:00:00", 5, "11:00"},
        {"2026-12-16 12:00:00", "2026-12-16 12:30:00", 5, "1 minute ago"},
        {"2026-12-16 12:00:00", "2026-12-15 23:50:00", 5, "Di. 23:50"},
        {"2026-12-16 12:00:00", "2026-12-09 10:00:00", 5, "9. Dez."},
        {"2026-12-16 12:00:00", "2026-12-16 11:59:30", 1, "11:59"},
        {"2026-12-16 12:00:00", "2026-12-15 23:50:00", 1, "Di. 23:50"},
        {"2026-12-16 12:00:00", "2026-12-10 10:00:00", 1, "Do. 10:00"},
        {"2026-12-16 12:00:00", "2026-12-09 23:59:00", 1, "9. Dez."},
        {"2026-12-16 12:00:00", "2026-12-16 08:05:00", 2, "Today at 08:05"},
        {"2026-12-16 12:00:00", "2026-12-15 08:05:00", 2, "Yesterday at 08:05"},
        {"2026-12-16 12:00:00", "2026-12-14 23:59:00", 2, "14. Dez."},
        {"2026-12-16 12:00:00", "2026-12-16 08:05:00", 3, "16. Dez."},
        {"2026-12-16 12:00:00", "2026-12-16 08:05:00", 4, "08:05"},
        {"2026-12-16 12:00:00", "2026-12-15 23:50:00", 4, "15. Dez."},
        {"2026-12-16 12:00:00", "2026-12-16 08:05:00", 9, ""},
        // Just after midnight: yesterday's late timestamp.
        {"2026-12-17 00:05:00", "2026-12-16 23:50:00", 2, "Yesterday at 23:50"},
        {"2026-12-17 00:05:00", "2026-12-16 23:50:00", 5, "Mi. 23:50"},
        // The day the clocks go forward: 01:30 winter time is the same day as noon summer time.
        {"2026-03-29 12:00:00", "2026-03-29 01:30:00", 5, "01:30"},
        {"2026-03-29 12:00:00", "2026-03-29 11:30:00", 5, "30 minutes ago"},
        {"2026-03-29 12:00:00", "2026-03-28 23:00:00", 2, "Yesterday at 23:00"},
        {"2026-03-29 12:00:00", "2026-03-23 12:00:00", 1, "Mo. 12:00"},
        {"2026-03-29 12:00:00", "2026-03-22 12:00:00", 1, "22. März"},
        // A date of an earlier year carries its year, in every mode that shows a date; this year's
        // does not.
        {"2026-12-16 12:00:00", "2025-11-14 09:00:00", 1, "14. Nov. 2025"},
        {"2026-12-16 12:00:00", "2025-11-14 09:00:00", 2, "14. Nov. 2025"},
        {"2026-12-16 12:00:00", "2025-11-14 09:00:00", 3, "14. Nov. 2025"},
        {"2026-12-16 12:00:00", "2025-11-14 09:00:00", 4, "14. Nov. 2025"},
        {"2026-12-16 12:00:00", "2025-11-14 09:00:00", 5, "14. Nov. 2025"},
        {"2027-01-01 00:05:00", "2026-12-31 23:50:00", 3, "31. Dez. 2026"},
        {"2027-01-01 00:05:00", "2026-12-31 23:50:00", 4, "31. Dez. 2026"},
        // New Year's night: last year's evening is still yesterday's, a weekday's.
        {"2027-01-01 00:05:00", "2026-12-31 23:50:00", 2, "Yesterday at 23:50"},
        {"2027-01-01 00:05:00", "2026-12-31 23:50:00", 5, "Do. 23:50"},
    };
    for (const Case& c : cases) {
        m_clock->time = berlin(c.now);
        EXPECT_EQ(m_manager.formatRelativeTime(berlin(c.timestamp) / 1000, c.mode), QString(c.text))
            << c.now << " / " << c.timestamp << " mode " << c.mode;
    }
}

TEST_F(TimestampManagerTest, NoTimestampAndAFutureDayGiveNothing) {
    m_clock->time = berlin("2026-12-16 12:00:00");
    for (int mode = 0; mode <= 5; ++mode) {
        EXPECT_EQ(m_manager.formatRelativeTime(0, mode), "");
        EXPECT_EQ(m_manager.formatRelativeTime(-5, mode), "");
    }
    iface::testing::LogCapture log;
    EXPECT_EQ(m_manager.formatRelativeTime(berlin("2026-12-17 09:00:00") / 1000, 5), "");
    EXPECT_EQ(log.count("Future timestamp??? -1"), 1);
}

TEST_F(TimestampManagerTest, Durations) {
    struct Case {
        qint64 seconds;
        const char* text;
    } const cases[] = {
        {59, "1 mins"},           {60, "1 mins"},           {150, "2 mins"},
        {3660, "1 hours 1 mins"}, {7200, "2 hours 1 mins"}, {36000 + 1800, "10 hours 30 mins"},
    };
    for (const Case& c : cases) EXPECT_EQ(m_manager.formatRelativeTime(c.seconds, 0), QString(c.text)) << c.seconds;
}

// The time of day takes the pattern of the language in use, also after the language changed.
TEST_F(TimestampManagerTest, TheTimeOfDayFollowsAChangeOfLanguage) {
    m_clock->time = berlin("2026-12-16 12:00:00");
    const qint64 seconds = berlin("2026-12-16 11:00:00") / 1000;
    GermanLocale::set("en_US");
    const QString english = m_manager.formatRelativeTime(seconds, 5);
    GermanLocale::set("de_DE");
    EXPECT_EQ(m_manager.formatRelativeTime(seconds, 5), "11:00");
    EXPECT_NE(english, "11:00") << "the English pattern marks the half of the day";
}

TEST_F(TimestampManagerTest, AMonitorReRunsWhenItsTextChanges) {
    m_clock->time = berlin("2026-12-16 23:59:00");
    const qint64 seconds = berlin("2026-12-16 23:30:00") / 1000;
    QStringList texts;
    auto monitor = iface::ObservableMonitor::createShared([&] { texts << m_manager.formatRelativeTime(seconds, 5); },
                                                          QString(), true);
    iface::testing::turnLoop();
    ASSERT_EQ(texts, QStringList{"29 minutes ago"});

    // The next minute, which is midnight: from then on the weekday, until the seventh day.
    const qint64 midnight = nextMidnight("2026-12-16 23:59:00");
    EXPECT_EQ(m_clock->starts.last(), midnight - m_clock->time);
    m_clock->runOut();
    iface::testing::turnLoop();
    EXPECT_EQ(texts, (QStringList{"29 minutes ago", "Mi. 23:30"}));
    EXPECT_EQ(m_clock->starts.last(), seventhMidnight("2026-12-16 23:30:00") - midnight);
    m_clock->runOut();
    iface::testing::turnLoop();
    EXPECT_EQ(texts.last(), "16. Dez.");
    EXPECT_EQ(texts.size(), 3);
}

TEST_F(TimestampManagerTest, MinutesRefreshEachMinuteAndTheHourEndsThem) {
    m_clock->time = berlin("2026-03-29 12:00:00") + 20000;
    const qint64 seconds = berlin("2026-03-29 11:02:00") / 1000;
    QStringList texts;
    auto monitor = iface::ObservableMonitor::createShared([&] { texts << m_manager.formatRelativeTime(seconds, 5); },
                                                          QString(), true);
    iface::testing::turnLoop();
    ASSERT_EQ(texts, QStringList{"58 minutes ago"});
    EXPECT_EQ(m_clock->starts.last(), 40000);
    m_clock->runOut();
    iface::testing::turnLoop();
    EXPECT_EQ(texts.last(), "59 minutes ago");
    EXPECT_EQ(m_clock->starts.last(), 60000);
    m_clock->runOut();
    iface::testing::turnLoop();
    EXPECT_EQ(texts.last(), "11:02");
    // A time of day stays until the midnight that ends the short (23-hour) day.
    EXPECT_EQ(m_clock->starts.last(), nextMidnight("2026-03-29 11:02:00") - m_clock->time);
}

TEST_F(TimestampManagerTest, LocalTimeInAZone) {
    // 12:00 in Berlin is 06:00 in New York in winter and in summer.
    struct Case {
        const char* berlinTime;
        const char* text;
    } const cases[] = {
        {"2026-12-16 12:00:00", "06:00 EST"},
        {"2026-07-01 12:00:00", "06:00 EDT"},
    };
    for (const Case& c : cases) {
        m_clock->time = berlin(c.berlinTime);
        EXPECT_EQ(m_manager.formatLocalTimeInZone("America/New_York"), QString(c.text)) << c.berlinTime;
    }
}

TEST(TimerTest, StartsWithItsIntervalAndRepeatsWhenAsked) {
    Timer timer;
    EXPECT_EQ(timer.interval(), 1000);
    EXPECT_TRUE(timer.isSingleShot());
    EXPECT_TRUE(timer.setProperty("interval", 5));
    int completed = 0;
    QObject::connect(&timer, &Timer::timerCompleted, [&] { ++completed; });
    timer.start();
    ASSERT_TRUE(timer.isActive());
    // A new interval waits for the next start.
    timer.setInterval(60000);
    QElapsedTimer waited;
    waited.start();
    while (completed == 0 && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(timer.isActive());

    timer.restart();
    EXPECT_TRUE(timer.isActive());
    timer.stop();
    EXPECT_FALSE(timer.isActive());

    EXPECT_TRUE(timer.setProperty("singleShot", false));
    timer.setInterval(1);
    timer.start();
    waited.restart();
    while (completed < 3 && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // One pass of the event loop may deliver several timeouts of a 1 ms timer.
    EXPECT_GE(completed, 3);
    EXPECT_TRUE(timer.isActive());
}

}  // namespace
}  // namespace pavui
