// The latency watch with an injected clock and threshold: silent in time, the missing answer and
// the late one in the log, one bug-report hint per 30 minutes across detectors.
#include "QtPump.h"
#include "iface/tests/support.h"
#include "pav/LatencyDetector.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

const QString hint = "please file a bug report";

class LatencyDetectorTest : public ::testing::Test {
protected:
    LatencyDetectorTest() {
        LatencyDetector::clearTestOverrides();
        LatencyDetector::setTestOverrides([this] { return m_now; }, 1);
    }
    ~LatencyDetectorTest() override { LatencyDetector::clearTestOverrides(); }

    // Lets the (overridden) threshold pass.
    bool timedOut(const QString& operation, int times = 1) {
        return test::pumpUntil(
            [&] { return m_log.count("pavcore not responding to operation: " + operation) >= times; });
    }

    qint64 m_now = 1700000000000;
    iface::testing::LogCapture m_log;
};

TEST_F(LatencyDetectorTest, AnsweredInTimeLogsNothing) {
    LatencyDetector answered("requestListAll{type:contact, id: }");
    LatencyDetector unanswered("textMessage");
    answered.start(LatencyDetector::listRequestThreshold);
    answered.stop();
    unanswered.start(LatencyDetector::textMessageThreshold);
    ASSERT_TRUE(timedOut("textMessage"));
    EXPECT_EQ(m_log.count("requestListAll"), 0);
}

TEST_F(LatencyDetectorTest, MissingThenLateAnswer) {
    const QString operation = "requestListAll{type:message, id: c1}";
    LatencyDetector detector(operation);
    detector.start(LatencyDetector::listRequestThreshold);
    ASSERT_TRUE(timedOut(operation));
    m_now += 25000;
    detector.stop();
    EXPECT_EQ(m_log.count("operation: " + operation + " completed after 25000 ms"), 1);
    // Late until the next start: a second stop logs again.
    m_now += 5;
    detector.stop();
    EXPECT_EQ(m_log.count("operation: " + operation + " completed after 25005 ms"), 1);
    // A new start clears the late mark.
    detector.start(LatencyDetector::listRequestThreshold);
    detector.stop();
    EXPECT_EQ(m_log.count(" completed after "), 2);
}

TEST_F(LatencyDetectorTest, OneHintPerHalfHourAcrossDetectors) {
    LatencyDetector one("one"), two("two"), three("three"), four("four");
    struct Step {
        LatencyDetector* detector;
        const char* name;
        qint64 at;  // after the first timeout, in ms
        int hints;  // hints logged so far
    } const steps[] = {
        {&one, "one", 0, 1},
        {&two, "two", 10 * 60 * 1000, 1},
        {&three, "three", 30 * 60 * 1000, 1},
        {&four, "four", 30 * 60 * 1000 + 1, 2},
        {&one, "one", 40 * 60 * 1000, 2},
    };
    const qint64 start = m_now;
    for (const Step& step : steps) {
        m_now = start + step.at;
        const int before = m_log.count(QString("operation: ") + step.name);
        step.detector->start(LatencyDetector::listRequestThreshold);
        ASSERT_TRUE(test::pumpUntil([&] { return m_log.count(QString("operation: ") + step.name) > before; }));
        EXPECT_EQ(m_log.count(hint), step.hints) << step.name << " at " << step.at;
    }
}

}  // namespace
}  // namespace pav
