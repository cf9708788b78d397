#include "pavui/bubbles/ConfOutgoingInviteReqMessage.h"

#include "pav/Conversation.h"
#include "pavui/AllServices.h"
#include "pavui/bubbles/confEventBubbleText.h"

namespace pavui {

ConfOutgoingInviteReqMessage::ConfOutgoingInviteReqMessage(QSharedPointer<AllServices> services)
    : MonitoredBubbleListControl(std::move(services), QStringLiteral("ConfEventMessage.qml")) {}

void ConfOutgoingInviteReqMessage::update() {
    const BubbleElement r = row();
    const AllServices& all = *services();
    if (confEvent::haveManagers(all)) {
        const pav::Conversation conversation = confEvent::conversation(all, r.conversationUri);
        confEvent::setText(
            pro_rootContainer(),
            QObject::tr("<html>Your request to invite <b>%1</b> has been sent to <b>%2</b></html>")
                .arg(r.senderName.toHtmlEscaped(), confEvent::escapedName(all, conversation.ownerUri())));
    }
    confEvent::setTime(pro_rootContainer(), all, r.message);
}

}  // namespace pavui
