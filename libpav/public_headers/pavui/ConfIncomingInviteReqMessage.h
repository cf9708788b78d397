// The bubble of a request, made to the conference's owner (the user), to invite somebody: the
// request's text by the invitation's status, and allow and deny, which answer the request through
// the core. Document "ConfEventInviteRequestedMessage.qml"; redrawn when the invitation changes.
#ifndef PAVUI_CONFINCOMINGINVITEREQMESSAGE_H
#define PAVUI_CONFINCOMINGINVITEREQMESSAGE_H

#include "pavui/BubbleElement.h"
#include "pavui/BubbleListControl.h"

#include <QtCore/QPointer>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class Container;
}

namespace pavui {

class ConfIncomingInviteReqMessage : public BubbleListControl {
    Q_OBJECT
public:
    explicit ConfIncomingInviteReqMessage(QSharedPointer<AllServices> services);

    BubbleElement row() const { return m_row; }
    // Stores the row, then draws it before returning.
    void setData(const BubbleElement& row) override;

public slots:
    void onAllow();
    void onDeny();

private:
    void update();
    void prv_respond(bool accept);

    iface::ObservableMonitor* m_monitor;
    BubbleElement m_row;
    QPointer<wm::rillwork::Container> m_root;
};

}  // namespace pavui

#endif
