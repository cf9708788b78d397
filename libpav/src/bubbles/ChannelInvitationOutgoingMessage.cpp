#include "pavui/bubbles/ChannelInvitationOutgoingMessage.h"

#include "pav/Channel.h"
#include "pav/ChannelInvitation.h"
#include "pav/ChannelManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/bubbles/channelInvitationDrawing.h"
#include "platform/rillwork/Label.h"

namespace pavui {

ChannelInvitationOutgoingMessage::ChannelInvitationOutgoingMessage(QSharedPointer<AllServices> services)
    : MonitoredRowControl(std::move(services)) {
    channelInvitation::loadDocument(this, QStringLiteral("ChannelInvitationOutgoingMessage.qml"));
}

void ChannelInvitationOutgoingMessage::setData(const BubbleElement& row) {
    if (row == pro_row()) return;
    MonitoredRowControl::setData(row);
}

void ChannelInvitationOutgoingMessage::update() {
    const QSharedPointer<pav::ChannelManager> channels = services()->pavServices()->channelManager();
    if (!channels) return;
    const pav::ChannelInvitation invitation = channels->channelInvitation(pro_row().message.channelInvitationId());
    const pav::Channel channel = channels->channel(invitation.channelUri());
    channelInvitation::Drawn drawn;
    drawn.inviteText = invitation.inviteMessage();
    drawn.channelUri = invitation.channelUri();
    drawn.channelName = channel.name();
    drawn.description = channel.fields().description;
    channelInvitation::draw(this, *services(), pro_row(), drawn, false);

    QString status;
    if (invitation.status() == pav::ChannelInvitationStatus::Pending)
        status = tr("Invite sent ");
    else if (invitation.status() == pav::ChannelInvitationStatus::Accepted)
        status = tr("Invite accepted ");
    if (auto* label = findChild<wm::rillwork::Label*>(QStringLiteral("inviteStatusMessage"))) label->setText(status);
}

}  // namespace pavui
