// Whether the network is usable, from the public networking status object; available until the
// first status says otherwise.
#ifndef PAVUI_NETWORKMANAGER_H
#define PAVUI_NETWORKMANAGER_H

#include "iface/WritableObservableValue.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

namespace wm {
class PpsObject;
}

namespace pavui {

class NetworkManager : public QObject {
    Q_OBJECT
public:
    explicit NetworkManager(QObject* parent = nullptr);
    ~NetworkManager() override;

    // Records the read.
    bool isNetworkAvailable() const { return m_networkAvailable.get(); }

public slots:
    void handleNetworkChanged();

private:
    QSharedPointer<wm::PpsObject> m_ppsObject;
    iface::WritableObservableValue<bool>::Handle m_networkAvailable;
};

}  // namespace pavui

#endif
