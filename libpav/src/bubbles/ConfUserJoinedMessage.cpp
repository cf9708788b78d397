#include "pavui/bubbles/ConfUserJoinedMessage.h"

#include "pavui/AllServices.h"
#include "pavui/bubbles/confEventBubbleText.h"

namespace pavui {

ConfUserJoinedMessage::ConfUserJoinedMessage(QSharedPointer<AllServices> services)
    : MonitoredBubbleListControl(std::move(services), QStringLiteral("ConfEventMessage.qml")) {}

void ConfUserJoinedMessage::update() {
    const BubbleElement r = row();
    confEvent::setText(pro_rootContainer(),
                       QObject::tr("<html><b>%1</b> joined the chat</html>").arg(r.senderName.toHtmlEscaped()));
    confEvent::setTime(pro_rootContainer(), *services(), r.message);
}

}  // namespace pavui
