#include "pavui/bubbles/ChannelInvitationIncomingMessage.h"

#include "pav/Channel.h"
#include "pav/ChannelInvitation.h"
#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/bubbles/channelInvitationDrawing.h"
#include "platform/rillwork/Buttons.h"

namespace pavui {

ChannelInvitationIncomingMessage::ChannelInvitationIncomingMessage(QSharedPointer<AllServices> services)
    : MonitoredRowControl(std::move(services)), m_channelManager(this->services()->pavServices()->channelManager()) {
    channelInvitation::loadDocument(this, QStringLiteral("ChannelInvitationIncomingMessage.qml"));
    const struct {
        const char* name;
        void (ChannelInvitationIncomingMessage::*slot)();
    } buttons[] = {{"joinButton", &ChannelInvitationIncomingMessage::onJoin},
                   {"previewButton", &ChannelInvitationIncomingMessage::handlePreviewClicked},
                   {"retryButton", &ChannelInvitationIncomingMessage::onJoin}};
    for (const auto& b : buttons)
        if (auto* button = findChild<wm::rillwork::Button*>(QLatin1String(b.name)))
            connect(button, &wm::rillwork::Button::clicked, this, b.slot);
}

void ChannelInvitationIncomingMessage::setData(const BubbleElement& row) {
    if (row == pro_row()) return;
    MonitoredRowControl::setData(row);
}

void ChannelInvitationIncomingMessage::update() {
    if (!m_channelManager) return;
    const pav::ChannelInvitation invitation =
        m_channelManager->channelInvitation(pro_row().message.channelInvitationId());
    channelInvitation::Drawn drawn;
    drawn.inviteText = invitation.inviteMessage();
    if (drawn.inviteText.isEmpty()) drawn.inviteText = tr("I would like to invite you to my PAV Channel");
    m_channelUri = invitation.channelUri();
    const pav::Channel channel = m_channelManager->channel(m_channelUri);
    drawn.channelUri = m_channelUri;
    drawn.channelName = channel.name();
    drawn.description = channel.fields().description;
    channelInvitation::draw(this, *services(), pro_row(), drawn, true);

    QObject* root = this->root();
    if (!root) return;
    switch (invitation.status()) {
    case pav::ChannelInvitationStatus::Pending:
    case pav::ChannelInvitationStatus::Accepted:
    case pav::ChannelInvitationStatus::Error: {
        const auto status = invitation.status();
        root->setProperty("showJoinedLabel", status == pav::ChannelInvitationStatus::Accepted);
        root->setProperty("showJoinButtons", status == pav::ChannelInvitationStatus::Pending);
        root->setProperty("showRetryButton", status == pav::ChannelInvitationStatus::Error);
        break;
    }
    default: break;
    }
}

void ChannelInvitationIncomingMessage::onJoin() {
    PAV_USER_EVENT("Invitation accepted by user ");
    if (m_channelManager) m_channelManager->acceptChannelInvitation(pro_row().message.channelInvitationId());
}

void ChannelInvitationIncomingMessage::handlePreviewClicked() {
    emit bubbleListControlUserAction(QVariant(QStringLiteral("ChannelPreview")), QVariant(m_channelUri));
}

}  // namespace pavui
