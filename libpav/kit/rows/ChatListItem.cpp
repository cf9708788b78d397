#include "pavui/ChatListItem.h"

#include "iface/ObservableMonitor.h"
#include "pav/AvatarManager.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/ConversationState.h"
#include "pav/Message.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ChatsPageElement.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/MessageTexts.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "platform/rillwork/Image.h"

namespace pavui {

namespace {
// formatRelativeTime's kind for chat rows.
const int st_timeFormat = 4;
}  // namespace

ChatListItem::ChatListItem(QSharedPointer<AllServices> services, HighlightingListItem* row)
    : RowRenderer(row), m_services(std::move(services)) {
    m_contentMonitor = pro_monitor([this] { updateContent(); });
    m_avatarMonitor = pro_monitor([this] { updateAvatar(); });
}

ChatListItem::~ChatListItem() = default;

void ChatListItem::setData(const QVariant& element) {
    const pav::Conversation conversation = chatsPageElementOf(element).conversation();
    if (!(conversation == m_conversation)) m_conversation = conversation;
    m_avatarMonitor->evaluate();
    m_contentMonitor->evaluate();
}

HighlightingListItem* ChatListItem::prv_row() const { return qobject_cast<HighlightingListItem*>(parent()); }

void ChatListItem::updateContent() {
    HighlightingListItem* row = prv_row();
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!row || !pav) return;
    const QSharedPointer<pav::ConversationManager> conversations = pav->conversationManager();
    const QString uri = m_conversation.conversationUri();
    const pav::Contact partner = pav->contactManager()->contact(m_conversation.firstParticipantOtherThan(QString()));
    const QString name = partner.name();
    QString description;
    QUrl icon;
    qint64 time = 0;
    const QString draft = conversations->conversationState(uri).unsentText();
    const pav::ConversationManager::Messages messages = conversations->messages(uri);
    const int count = messages.size();
    const pav::Message last = count > 0 ? messages.at(count - 1) : pav::Message();
    if (draft.isEmpty() && count > 0) {
        row->setTitleBold(last.isUnread());
        if (conversations->typingUsers(uri).size() < 1) {
            MessageTexts::messageSummary(description, icon, m_services, last, name);
        } else {
            description = MessageTexts::typingText();
        }
        time = last.timestamp();
    } else if (!draft.isEmpty()) {
        icon = QUrl(QString::fromLatin1(st_draftIcon));
        description = draft;
        if (count > 0) row->setTitleBold(last.isUnread());
    }
    row->setTitle(name);
    row->setBusy(partner.showBusy());
    row->setMessageStatus(icon);
    row->setDescription(description, false);
    QString timeText;
    if (time != 0 && m_services->uiServices())
        timeText = m_services->uiServices()->timestampManager()->formatRelativeTime(time, st_timeFormat);
    row->setTime(timeText);
}

void ChatListItem::updateAvatar() {
    HighlightingListItem* row = prv_row();
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!row || !pav || m_conversation.conversationUri().isEmpty()) return;
    const pav::AvatarManager::ImagePtr image =
        pav->avatarManager()->getAvatar(m_conversation.firstParticipantOtherThan(QString()));
    if (image && !image->isNull()) row->setImage(*image);
}

}  // namespace pavui
