// The conference event bubble of a message saying that the sender was invited to the conference (by the user, or on the
// user's request). Document "ConfEventMessage.qml"; redrawn when the names change.
#ifndef PAVUI_CONFINVITEDMESSAGE_H
#define PAVUI_CONFINVITEDMESSAGE_H

#include "pavui/bubbles/MonitoredBubbleListControl.h"

namespace pavui {

class ConfInvitedMessage : public MonitoredBubbleListControl {
    Q_OBJECT
public:
    explicit ConfInvitedMessage(QSharedPointer<AllServices> services);

protected:
    void update() override;
};

}  // namespace pavui

#endif
