// The bubble of a received channel invitation: the inviter, the invitation's text (a default one when
// empty), the channel (its PIN when it has no name), join and preview while pending, a joined
// label once accepted and retry after an error. Document "ChannelInvitationIncomingMessage.qml".
#ifndef PAVUI_CHANNELINVITATIONINCOMINGMESSAGE_H
#define PAVUI_CHANNELINVITATIONINCOMINGMESSAGE_H

#include "pavui/MonitoredRowControl.h"
#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/BubbleListControl.h"

namespace pav {
class ChannelManager;
}

namespace pavui {

class ChannelInvitationIncomingMessage : public MonitoredRowControl<BubbleElement, BubbleListControl> {
    Q_OBJECT
public:
    explicit ChannelInvitationIncomingMessage(QSharedPointer<AllServices> services);

    // A row equal to the stored one changes nothing; another is stored and drawn at once.
    void setData(const BubbleElement& row) override;

public slots:
    // Join and retry: "channelInvitationAccept" with the message's invitation id.
    void onJoin();
    // bubbleListControlUserAction "ChannelPreview" with the channel's URI.
    void handlePreviewClicked();

private:
    void update() override;

    QSharedPointer<pav::ChannelManager> m_channelManager;
    QString m_channelUri;
};

}  // namespace pavui

#endif
