// The conference event bubble of a message saying that the user's request to invite the sender, sent to the
// conference's owner. Document "ConfEventMessage.qml"; redrawn when the names change.
#ifndef PAVUI_CONFOUTGOINGINVITEREQMESSAGE_H
#define PAVUI_CONFOUTGOINGINVITEREQMESSAGE_H

#include "pavui/bubbles/MonitoredBubbleListControl.h"

namespace pavui {

class ConfOutgoingInviteReqMessage : public MonitoredBubbleListControl {
    Q_OBJECT
public:
    explicit ConfOutgoingInviteReqMessage(QSharedPointer<AllServices> services);

protected:
    void update() override;
};

}  // namespace pavui

#endif
