// The ping action of a conversation: three pings per minute. Each trigger counts for 60 s; while
// three count the action is disabled.
#ifndef PAVUI_PINGACTIONITEM_H
#define PAVUI_PINGACTIONITEM_H

#include "platform/rillwork/Actions.h"

#include <QtCore/QList>
#include <QtCore/QSharedPointer>

namespace iface {
class Scheduler;
}

namespace pavui {

class PingActionItem : public wm::rillwork::ActionItem {
    Q_OBJECT
public:
    // Without a scheduler a QTimer and the wall clock serve.
    explicit PingActionItem(QObject* parent = nullptr,
                            QSharedPointer<iface::Scheduler> clock = QSharedPointer<iface::Scheduler>());
    ~PingActionItem() override;

    int pingCount() const { return m_pingCount; }

public slots:
    void increasePingCount();
    void decreasePingCount();

private slots:
    // The scheduler ran out: every ping older than a minute stops counting.
    void timerCompleted();

private:
    void prv_scheduleNext();

    int m_pingCount = 0;
    int m_maxPings = 3;
    QSharedPointer<iface::Scheduler> m_clock;
    // When each counted ping stops counting, oldest first.
    QList<long long> m_expiries;
};

}  // namespace pavui

#endif
