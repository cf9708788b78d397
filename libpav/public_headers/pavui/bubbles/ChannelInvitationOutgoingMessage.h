// The bubble of a sent channel invitation: the invitation's text, the channel (its URI when it has
// no name) and whether the invitation was sent or accepted. Document
// "ChannelInvitationOutgoingMessage.qml".
#ifndef PAVUI_CHANNELINVITATIONOUTGOINGMESSAGE_H
#define PAVUI_CHANNELINVITATIONOUTGOINGMESSAGE_H

#include "pavui/MonitoredRowControl.h"
#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/BubbleListControl.h"

namespace pav {
class ChannelManager;
}

namespace pavui {

class ChannelInvitationOutgoingMessage : public MonitoredRowControl<BubbleElement, BubbleListControl> {
    Q_OBJECT
public:
    explicit ChannelInvitationOutgoingMessage(QSharedPointer<AllServices> services);

    // A row equal to the stored one changes nothing; another is stored and drawn at once.
    void setData(const BubbleElement& row) override;

private:
    void update() override;
};

}  // namespace pavui

#endif
