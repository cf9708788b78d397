// Test helper: the UI's pipe to the messaging core's object as a live test watches it: the
// resynchronisations it dispatched, the changes of its connection state and the retries it logged.
#ifndef PAV_LIBPAV_TESTS_LIVE_UIPIPE_H
#define PAV_LIBPAV_TESTS_LIVE_UIPIPE_H

#include "jsonapi/tests/Recorder.h"
#include "pav/PPSManager.h"

#include <QtCore/QStringList>

namespace pav::test {

class UiPipe {
public:
    // Opens at once, through the zeld that $ZEL_RUNTIME_DIR names now.
    UiPipe()
        : m_pipe(new PPSManager("/pps/services/pavcore/pav", "pav", "pav", "?backlog=2048")),
          m_resynchs(*m_pipe, {"__RESYNCH__"}) {
        QObject::connect(m_pipe->connected().data(), &iface::ObservableImpl::observableChanged,
                         [this] { connections << (connected() ? "up" : "down"); });
    }

    PPSManager& operator*() const { return *m_pipe; }
    PPSManager* operator->() const { return m_pipe.data(); }
    QSharedPointer<PPSManager> shared() const { return m_pipe; }
    bool connected() const { return m_pipe->connected()->get(); }
    // "__RESYNCH__ |@pav" after a reopen, "__RESYNCH__ +@pav" when the service is back on the object.
    const QStringList& resynchs() const { return m_resynchs.heard; }

    // The seconds of each "Will retry" line among the lines.
    static QStringList retries(const QStringList& lines) {
        QStringList seconds;
        const QString retry = "pav: Will retry PPS connection in ";
        for (const QString& line : lines)
            if (line.contains(retry)) seconds << line.section(retry, 1).section(' ', 0, 0);
        return seconds;
    }

    // "up" and "down", one for each change.
    QStringList connections;

private:
    QSharedPointer<PPSManager> m_pipe;
    Recorder m_resynchs;
};

}  // namespace pav::test

#endif
