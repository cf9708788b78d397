// Tells whether a chat is active: its last message at most three days from now, either way. A read
// inside a tracked evaluation runs it again when the answer changes with the passing time.
#ifndef PAVUI_CHATAGECLOCK_H
#define PAVUI_CHATAGECLOCK_H

#include "iface/ObservableImpl.h"

#include <QtCore/QSharedPointer>

#include <set>

namespace iface {
class Scheduler;
}

namespace pavui {

class ChatAgeClock : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 st_activeSeconds = 259200;

    // Without a scheduler, a timer and the wall clock.
    explicit ChatAgeClock(QSharedPointer<iface::Scheduler> scheduler = QSharedPointer<iface::Scheduler>());
    ~ChatAgeClock() override;

    // The timestamp in seconds.
    bool isInactive(qint64 timestamp);
    qint64 nowSeconds() const;

private slots:
    void timerCompleted();

private:
    void prv_arm();

    QSharedPointer<iface::Scheduler> m_scheduler;
    QExplicitlySharedDataPointer<iface::ObservableImpl> m_tick;
    // Milliseconds since the epoch at which some answer changes.
    std::set<qint64> m_deadlines;
    qint64 m_armed = -1;
};

}  // namespace pavui

#endif
