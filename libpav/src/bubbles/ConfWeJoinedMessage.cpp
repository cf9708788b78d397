#include "pavui/bubbles/ConfWeJoinedMessage.h"

#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/bubbles/confEventBubbleText.h"
#include "platform/rillwork/Container.h"

#include <QtCore/QStringList>

namespace pavui {

ConfWeJoinedMessage::ConfWeJoinedMessage(QSharedPointer<AllServices> services)
    : MonitoredRowControl(std::move(services)) {
    m_root = confEvent::loadDocument(this, QStringLiteral("ConfEventMessage.qml"));
}

void ConfWeJoinedMessage::update() {
    const AllServices& all = *services();
    const QStringList participants = confEvent::conversation(all, pro_row().conversationUri).initialParticipants();
    const QSharedPointer<pav::ContactManager> contacts = all.pavServices()->contactManager();
    QStringList names;
    for (const QString& uri : participants) names << (contacts ? contacts->contact(uri).name() : QString());
    names.sort();
    QString text;
    if (names.isEmpty())
        text = QObject::tr("<html>You joined the chat</html>");
    else if (names.size() == 1)
        text = QObject::tr("<html><b>%1</b> is already in the chat</html>").arg(names.first().toHtmlEscaped());
    else
        text = QObject::tr("<html><b>%1</b> are already in the chat</html>")
                   .arg(names.join(QLatin1Char(',')).toHtmlEscaped());
    confEvent::setText(m_root, text);
    confEvent::setTime(m_root, all, pro_row().message);
}

}  // namespace pavui
