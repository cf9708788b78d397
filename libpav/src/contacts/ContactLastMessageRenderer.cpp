#include "pavui/contacts/ContactLastMessageRenderer.h"

#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "pav/AvatarManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/MessageTexts.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/formatStatusLine.h"

namespace pavui {
namespace {

const int st_timeFormat = 4;

}  // namespace

ContactLastMessageRenderer::ContactLastMessageRenderer(HighlightingListItem* item, QSharedPointer<AllServices> services)
    : RowRenderer(item),
      m_item(item),
      m_avatarMonitor(pro_monitor([this] { updateAvatar(); })),
      m_lastMessageMonitor(pro_monitor([this] { updateLastMessage(); })),
      m_services(std::move(services)) {}

void ContactLastMessageRenderer::setData(const QVariant& contact) {
    const pav::Contact next = iface::MapUtil::variantTo<pav::Contact>(contact);
    if (next != m_contact) m_contact = next;
    m_item->setTitle(m_contact.name());
    m_item->setBusy(m_contact.showBusy());
    m_avatarMonitor->evaluate();
    m_lastMessageMonitor->evaluate();
}

void ContactLastMessageRenderer::updateAvatar() {
    const auto avatar = m_services->pavServices()->avatarManager()->getAvatar(m_contact.uri());
    m_item->setImage(avatar ? *avatar : wm::rillwork::Image());
}

void ContactLastMessageRenderer::updateLastMessage() {
    const QSharedPointer<pav::ConversationManager> conversations = m_services->pavServices()->conversationManager();
    const QString conversation = conversations->oneToOneConversationUri(m_contact.uri());
    m_messages = conversation.isEmpty() ? pav::ConversationManager::Messages() : conversations->messages(conversation);
    QString description = formatStatusLine(m_contact.personalMessage(), m_contact.currentStatus(),
                                           m_contact.nowPlayingMessage(), m_contact.showBusy());
    QString time;
    QUrl icon;
    bool bold = false;
    if (m_messages.size() > 0) {
        const pav::Message last = m_messages.at(m_messages.size() - 1);
        if (last.isUnread()) {
            bold = true;
            MessageTexts::messageSummary(description, icon, m_services, last, m_contact.name());
            time = m_services->uiServices()->timestampManager()->formatRelativeTime(last.timestamp(), st_timeFormat);
        }
    }
    m_item->setTitleBold(bold);
    m_item->setDescription(description, false);
    m_item->setTime(time);
    m_item->setMessageStatus(icon);
}

}  // namespace pavui
