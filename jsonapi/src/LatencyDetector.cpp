#include "pav/LatencyDetector.h"

#include "pav/Log.h"

#include <QtCore/QDateTime>

namespace pav {

namespace {

// At most one hint in this time, whichever detector reports.
constexpr qint64 st_hintInterval = 30 * 60 * 1000;

std::function<qint64()> st_clock;
int st_thresholdOverride = 0;

}  // namespace

qint64 LatencyDetector::st_lastHintTime = 0;

LatencyDetector::LatencyDetector(const QString& operation, QObject* parent) : QObject(parent), m_operation(operation) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &LatencyDetector::timeElapsed);
}

qint64 LatencyDetector::prv_now() { return st_clock ? st_clock() : QDateTime::currentMSecsSinceEpoch(); }

void LatencyDetector::start(qint64 thresholdMs) {
    m_late = false;
    m_startTime = prv_now();
    m_timer.start(int(st_thresholdOverride > 0 ? st_thresholdOverride : thresholdMs));
}

void LatencyDetector::stop() {
    m_timer.stop();
    if (!m_late) return;
    PAV_LOG(2) << "operation: " << m_operation << " completed after " << prv_now() - m_startTime << " ms";
}

void LatencyDetector::timeElapsed() {
    PAV_LOG(2) << "pavcore not responding to operation: " << m_operation;
    m_late = true;
    const qint64 now = prv_now();
    if (now - st_lastHintTime <= st_hintInterval) return;
    st_lastHintTime = now;
    PAV_LOG(2) << "A service left a request unanswered: please file a bug report now, with this log attached";
}

void LatencyDetector::setTestOverrides(std::function<qint64()> clock, int thresholdMs) {
    st_clock = std::move(clock);
    st_thresholdOverride = thresholdMs;
}

void LatencyDetector::clearTestOverrides() {
    st_clock = nullptr;
    st_thresholdOverride = 0;
    st_lastHintTime = 0;
}

}  // namespace pav
