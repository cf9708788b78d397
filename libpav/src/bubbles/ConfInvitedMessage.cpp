#include "pavui/bubbles/ConfInvitedMessage.h"

#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/bubbles/confEventBubbleText.h"

namespace pavui {

ConfInvitedMessage::ConfInvitedMessage(QSharedPointer<AllServices> services)
    : MonitoredBubbleListControl(std::move(services), QStringLiteral("ConfEventMessage.qml")) {}

void ConfInvitedMessage::update() {
    const BubbleElement r = row();
    const AllServices& all = *services();
    if (confEvent::haveManagers(all)) {
        const QString sender = r.senderName.toHtmlEscaped();
        const pav::Conversation conversation = confEvent::conversation(all, r.conversationUri);
        QString text = QObject::tr("<html>You invited <b>%1</b> to the chat</html>").arg(sender);
        if (!confEvent::ownerIsMe(all, conversation)) {
            const QString ownerUri = all.pavServices()->contactManager()->contact(conversation.ownerUri()).uri();
            if (!ownerUri.isEmpty() && conversation.initialParticipants().contains(ownerUri))
                text = QObject::tr("<html><b>%1</b> accepted your request to invite <b>%2</b></html>")
                           .arg(confEvent::escapedName(all, conversation.ownerUri()), sender);
        }
        confEvent::setText(pro_rootContainer(), text);
    }
    confEvent::setTime(pro_rootContainer(), all, r.message);
}

}  // namespace pavui
