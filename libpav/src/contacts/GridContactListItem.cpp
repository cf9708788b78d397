#include "pavui/contacts/GridContactListItem.h"

#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "pav/AvatarManager.h"
#include "pav/Contact.h"
#include "pav/ConversationManager.h"
#include "pavui/HighlightingGridListItem.h"

namespace pavui {

GridContactListItem::GridContactListItem(HighlightingGridListItem* cell,
                                         QSharedPointer<pav::ConversationManager> conversations,
                                         QSharedPointer<pav::AvatarManager> avatars)
    : RowRenderer(cell),
      m_cell(cell),
      m_avatarMonitor(pro_monitor([this] { updateAvatar(); })),
      m_splatMonitor(pro_monitor([this] { updateSplat(); })),
      m_conversationManager(std::move(conversations)),
      m_avatarManager(std::move(avatars)) {}

void GridContactListItem::setData(const QVariant& element) {
    const pav::Contact contact = iface::MapUtil::variantTo<pav::Contact>(element);
    m_contactUri = contact.uri();
    m_cell->setBusy(contact.showBusy());
    m_cell->setTitle(contact.name());
    m_avatarMonitor->evaluate();
    m_splatMonitor->evaluate();
}

void GridContactListItem::updateAvatar() {
    const auto avatar = m_avatarManager->getAvatar(m_contactUri);
    m_cell->setImage(avatar ? *avatar : wm::rillwork::Image());
}

void GridContactListItem::updateSplat() {
    const QString conversation = m_conversationManager->oneToOneConversationUri(m_contactUri);
    bool unread = false;
    m_messages =
        conversation.isEmpty() ? pav::ConversationManager::Messages() : m_conversationManager->messages(conversation);
    if (m_messages.size() > 0) {
        const pav::Message last = m_messages.at(m_messages.size() - 1);
        unread = !last.id().isEmpty() && last.isUnread();
    }
    m_cell->setSplat(unread ? QUrl(QStringLiteral("asset:///images/splat54x54.png")) : QUrl());
}

}  // namespace pavui
