// Why the messaging core does not serve the UI yet, from the core's start object: "storageFull"
// or "storageError" while it waits for room for its store, empty once it runs (and while the
// object is not there).
#ifndef PAVUI_CORESTARTWATCH_H
#define PAVUI_CORESTARTWATCH_H

#include "iface/WritableObservableValue.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>

namespace wm {
class PpsObject;
}

namespace pavui {

class CoreStartWatch : public QObject {
    Q_OBJECT
public:
    // path: the core's start object; it is opened again until it is there.
    explicit CoreStartWatch(const QString& path = QStringLiteral("/pps/services/pavcore/start"),
                            QObject* parent = nullptr);
    ~CoreStartWatch() override;

    // Records the read.
    QString waitsFor() const { return m_waitsFor.get(); }

signals:
    // The core said it no longer waits: its objects are there now. Sent before waitsFor() clears.
    void coreRuns();

private:
    void prv_open();
    void prv_read();

    QSharedPointer<wm::PpsObject> m_object;
    QTimer m_retry;
    iface::WritableObservableValue<QString>::Handle m_waitsFor;
};

}  // namespace pavui

#endif
