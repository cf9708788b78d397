#include "pavui/bubbles/ConfOutgoingInviteReqDeniedMessage.h"

#include "pav/ConferenceInvitation.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/confEventBubbleText.h"
#include "platform/rillwork/Container.h"

namespace pavui {

ConfOutgoingInviteReqDeniedMessage::ConfOutgoingInviteReqDeniedMessage(QSharedPointer<AllServices> services)
    : m_services(std::move(services)) {
    m_root = confEvent::loadDocument(this, QStringLiteral("ConfEventMessage.qml"));
}

void ConfOutgoingInviteReqDeniedMessage::setData(const BubbleElement& row) {
    const AllServices& all = *m_services;
    if (confEvent::haveManagers(all)) {
        const QString sender = row.senderName.toHtmlEscaped();
        const pav::Conversation conversation = confEvent::conversation(all, row.conversationUri);
        if (confEvent::ownerIsMe(all, conversation)) {
            // Only request messages carry the request id: here it gives no invitation and no name.
            const pav::ConferenceInvitation invitation =
                all.pavServices()->conversationManager()->conferenceInvitation(row.message.confInviteRequestId());
            confEvent::setText(m_root, QObject::tr("<html>You denied <b>%1</b>'s request to invite <b>%2</b></html>")
                                           .arg(confEvent::escapedName(all, invitation.invitor()), sender));
        } else {
            confEvent::setText(m_root, QObject::tr("<html><b>%1</b> denied your request to invite <b>%2</b></html>")
                                           .arg(confEvent::escapedName(all, conversation.ownerUri()), sender));
        }
    }
    confEvent::setTime(m_root, all, row.message, false);
}

}  // namespace pavui
