#include "pavui/bubbles/MessageListItemManager.h"

#include "pav/MessageType.h"
#include "pavui/AllServices.h"
#include "pavui/bubbles/BubbleListControl.h"
#include "pavui/bubbles/CallEventMessage.h"
#include "pavui/bubbles/ChannelInvitationIncomingMessage.h"
#include "pavui/bubbles/ChannelInvitationOutgoingMessage.h"
#include "pavui/bubbles/ConfIncomingInviteReqMessage.h"
#include "pavui/bubbles/ConfInvitedMessage.h"
#include "pavui/bubbles/ConfOutgoingInviteReqDeniedMessage.h"
#include "pavui/bubbles/ConfOutgoingInviteReqMessage.h"
#include "pavui/bubbles/ConfUserJoinedMessage.h"
#include "pavui/bubbles/ConfUserLeftMessage.h"
#include "pavui/bubbles/ConfWeJoinedMessage.h"
#include "pavui/bubbles/ContactReInviteMessage.h"
#include "pavui/bubbles/InboundFileTransferMessage.h"
#include "pavui/bubbles/InboundJoinInvitationMessage.h"
#include "pavui/bubbles/InboundPictureTransferMessage.h"
#include "pavui/bubbles/LocationMessage.h"
#include "pavui/bubbles/MessageNoHeader.h"
#include "pavui/bubbles/OutboundFileTransferMessage.h"
#include "pavui/bubbles/OutboundHighQualityPictureTransferMessage.h"
#include "pavui/bubbles/OutboundJoinInvitationMessage.h"
#include "pavui/bubbles/OutboundPictureTransferMessage.h"
#include "pavui/bubbles/TextMessage.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextStyle.h"

#include <QtCore/QMetaEnum>

namespace pavui {

namespace {

const int st_touchPassesOn = 2;
const int st_emoticons = 4;

// One empty line of body text.
class UnknownMessageMgr : public wm::rillwork::ListItemProvider {
public:
    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView*, const QString&) override {
        auto* container = new wm::rillwork::Container;
        container->setTopPadding(0);
        container->setBottomPadding(0);
        auto* label = new wm::rillwork::Label;
        label->textStyle()->setBase(wm::rillwork::SystemDefaults::bodyText());
        label->setMultiline(true);
        label->setLeftMargin(0);
        label->setRightMargin(0);
        label->setTopMargin(0);
        label->setBottomMargin(0);
        label->content()->setFlags(st_emoticons);
        container->add(label);
        return container;
    }
    void updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode*, const QString&, const QVariantList&,
                    const QVariant&) override {}
};

using MessageNoHeaderMgr = MessageListItemManager::BasicMessageMgr<MessageNoHeader>;

}  // namespace

MessageListItemManager::MessageListItemManager(QSharedPointer<AllServices> services, QObject* parent)
    : wm::rillwork::ListItemProvider(parent), m_services(std::move(services)), m_typed(new TypedItemManager(this)) {
    for (const int type : {pav::MessageType::Text, pav::MessageType::Ping, pav::MessageType::Broadcast})
        registerBubble<TextMessage>(type);
    registerBubble<InboundPictureTransferMessage, OutboundPictureTransferMessage>(pav::MessageType::PictureTransfer);
    registerBubble<OutboundHighQualityPictureTransferMessage>(pav::MessageType::HighQualityPictureReq);
    registerBubble<InboundFileTransferMessage, OutboundFileTransferMessage>(pav::MessageType::FileTransfer);
    registerBubble<ConfWeJoinedMessage>(pav::MessageType::ConfWeJoined);
    registerBubble<ConfUserJoinedMessage>(pav::MessageType::ConfUserJoined);
    registerBubble<ConfUserLeftMessage>(pav::MessageType::ConfUserLeft);
    registerBubble<ConfOutgoingInviteReqMessage>(pav::MessageType::ConfOutgoingInviteReq);
    registerBubble<ConfInvitedMessage>(pav::MessageType::ConfInvited);
    registerBubble<ConfIncomingInviteReqMessage>(pav::MessageType::ConfIncomingInviteReq);
    registerBubble<ConfOutgoingInviteReqDeniedMessage>(pav::MessageType::ConfOutgoingInviteReqDenied);
    registerBubble<InboundJoinInvitationMessage, OutboundJoinInvitationMessage>(pav::MessageType::TpaJoinInvitation);
    registerBubble<ChannelInvitationIncomingMessage, ChannelInvitationOutgoingMessage>(
        pav::MessageType::ChannelInvitation);
    registerBubble<LocationMessage>(pav::MessageType::Location);
    registerBubble<ContactReInviteMessage>(pav::MessageType::ContactReInvite);
    registerBubble<CallEventMessage>(pav::MessageType::CallEvent);
    m_typed->put(QStringLiteral("TextNoHeader"), new MessageNoHeaderMgr(m_services))
        .put(QStringLiteral("Unknown"), new UnknownMessageMgr);
}

QString MessageListItemManager::messageTypeKey(int messageType) {
    const QMetaObject& meta = pav::MessageType::staticMetaObject;
    const int index = meta.indexOfEnumerator("Type");
    if (index < 0) return QString();
    return QString::fromLatin1(meta.enumerator(index).valueToKey(messageType));
}

QString MessageListItemManager::itemType(int messageType, bool incoming, bool showHeader) {
    if (messageType == pav::MessageType::Text && !showHeader) return QStringLiteral("TextNoHeader");
    if (messageType == pav::MessageType::Unknown) return QStringLiteral("Unknown");
    return messageTypeKey(messageType) + (incoming ? QStringLiteral("Incoming") : QStringLiteral("Outgoing"));
}

wm::rillwork::VisualNode* MessageListItemManager::createItem(wm::rillwork::ListView* list, const QString& type) {
    wm::rillwork::VisualNode* item = m_typed->createItem(list, type);
    if (!item) return item;
    item->setTouchPropagationMode(st_touchPassesOn);
    if (auto* bubble = qobject_cast<BubbleListControl*>(item))
        connect(bubble, &BubbleListControl::bubbleListControlUserAction, this,
                &MessageListItemManager::bubbleListControlUserAction);
    return item;
}

void MessageListItemManager::updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* listItem,
                                        const QString& type, const QVariantList& indexPath, const QVariant& data) {
    if (listItem && type == QLatin1String("FileTransferIncoming")) listItem->setTouchPropagationMode(st_touchPassesOn);
    m_typed->updateItem(list, listItem, type, indexPath, data);
}

}  // namespace pavui
