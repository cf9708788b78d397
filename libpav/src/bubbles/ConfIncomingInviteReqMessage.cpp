#include "pavui/bubbles/ConfIncomingInviteReqMessage.h"

#include "pav/ConferenceInvitation.h"
#include "pav/ConversationManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/bubbles/confEventBubbleText.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"

namespace pavui {

ConfIncomingInviteReqMessage::ConfIncomingInviteReqMessage(QSharedPointer<AllServices> services)
    : MonitoredRowControl(std::move(services)) {
    m_root = confEvent::loadDocument(this, QStringLiteral("ConfEventInviteRequestedMessage.qml"));
    if (!m_root) return;
    if (auto* allow = m_root->findChild<wm::rillwork::Button*>(QStringLiteral("allowBtn")))
        connect(allow, &wm::rillwork::Button::clicked, this, &ConfIncomingInviteReqMessage::onAllow);
    if (auto* deny = m_root->findChild<wm::rillwork::Button*>(QStringLiteral("denyBtn")))
        connect(deny, &wm::rillwork::Button::clicked, this, &ConfIncomingInviteReqMessage::onDeny);
}

void ConfIncomingInviteReqMessage::update() {
    const AllServices& all = *services();
    const QSharedPointer<pav::ConversationManager> conversations = all.pavServices()->conversationManager();
    if (!conversations) {
        PAV_LOG(pav::LogFilter::Warning) << "ConversationManager is NULL: cannot display the conversation bubble for "
                                            "ConfIncomingInviteReqMessage.";
    } else {
        const pav::ConferenceInvitation invitation =
            conversations->conferenceInvitation(pro_row().message.confInviteRequestId());
        const QString invitor = confEvent::escapedName(all, invitation.invitor());
        const QString invitee = confEvent::escapedName(all, invitation.invitee());
        if (m_root) m_root->setProperty("invitationStatus", invitation.status());
        QString text;
        if (invitation.status() == QLatin1String("Pending"))
            text =
                QObject::tr("<html><b>%1</b> would like to invite <b>%2</b> to the chat</html>").arg(invitor, invitee);
        else if (invitation.status() == QLatin1String("Accepted"))
            text = QObject::tr("<html>You added <b>%1</b></html>").arg(invitee);
        else
            text = QObject::tr("<html>You denied <b>%1</b>'s request to invite <b>%2</b> to the chat</html>")
                       .arg(invitor, invitee);
        confEvent::setText(m_root, text);
    }
    confEvent::setTime(m_root, all, pro_row().message);
}

void ConfIncomingInviteReqMessage::onAllow() {
    PAV_USER_EVENT("Request allowed");
    prv_respond(true);
}

void ConfIncomingInviteReqMessage::onDeny() {
    PAV_USER_EVENT("Request denied");
    prv_respond(false);
}

void ConfIncomingInviteReqMessage::prv_respond(bool accept) {
    if (const QSharedPointer<pav::ConversationManager> conversations = services()->pavServices()->conversationManager())
        conversations->respondToConferenceInvitation(pro_row().message.confInviteRequestId(), accept);
}

}  // namespace pavui
