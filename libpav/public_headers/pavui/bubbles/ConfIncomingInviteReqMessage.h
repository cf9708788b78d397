// The bubble of a request, made to the conference's owner (the user), to invite somebody: the
// request's text by the invitation's status, and allow and deny, which answer the request through
// the core. Document "ConfEventInviteRequestedMessage.qml"; redrawn when the invitation changes.
#ifndef PAVUI_CONFINCOMINGINVITEREQMESSAGE_H
#define PAVUI_CONFINCOMINGINVITEREQMESSAGE_H

#include "pavui/MonitoredRowControl.h"
#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/BubbleListControl.h"
#include "platform/rillwork/Container.h"

#include <QtCore/QPointer>

namespace wm::rillwork {
class Container;
}

namespace pavui {

class ConfIncomingInviteReqMessage : public MonitoredRowControl<BubbleElement, BubbleListControl> {
    Q_OBJECT
public:
    explicit ConfIncomingInviteReqMessage(QSharedPointer<AllServices> services);

public slots:
    void onAllow();
    void onDeny();

private:
    void update() override;
    void prv_respond(bool accept);

    QPointer<wm::rillwork::Container> m_root;
};

}  // namespace pavui

#endif
