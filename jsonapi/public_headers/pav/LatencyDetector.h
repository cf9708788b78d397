// Watches one kind of request: started when the request goes, stopped when the answer comes. It
// only logs: the missing answer when the threshold passes, the real duration of a late answer,
// and now and then a hint to file a bug report. UI thread only.
#ifndef PAV_LATENCYDETECTOR_H
#define PAV_LATENCYDETECTOR_H

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <functional>

namespace pav {

class LatencyDetector : public QObject {
    Q_OBJECT
public:
    // Thresholds of the requesters, in milliseconds.
    static constexpr int listRequestThreshold = 20000;
    static constexpr int textMessageThreshold = 5000;

    explicit LatencyDetector(const QString& operation, QObject* parent = nullptr);

    // Watches again from now; a running watch starts over.
    void start(qint64 thresholdMs);
    // Logs the completion when the answer is late; again at a second stop.
    void stop();

    // Tests: the clock of every detector (milliseconds since the epoch; null: the system's) and a
    // threshold that replaces the ones given to start (0: none). Clearing them also forgets the
    // last hint.
    static void setTestOverrides(std::function<qint64()> clock, int thresholdMs);
    static void clearTestOverrides();

private slots:
    void timeElapsed();

private:
    static qint64 prv_now();

    qint64 m_startTime = 0;
    QTimer m_timer;
    QString m_operation;
    bool m_late = false;
    // When the bug-report hint was last logged, by any detector.
    static qint64 st_lastHintTime;
};

}  // namespace pav

#endif
