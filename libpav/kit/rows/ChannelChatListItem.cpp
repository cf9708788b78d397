#include "pavui/ChannelChatListItem.h"

#include "iface/ObservableMonitor.h"
#include "pav/AvatarManager.h"
#include "pav/Channel.h"
#include "pav/ChannelManager.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/ConversationState.h"
#include "pav/Log.h"
#include "pav/Message.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ChatListItem.h"
#include "pavui/ChatListItemCallbacks.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/ChatsPageElement.h"
#include "pavui/EndChatDialog.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/MessageTexts.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Image.h"

#include <QtCore/QUrl>

namespace pavui {

namespace {

// formatRelativeTime's kind for chat rows.
const int st_timeFormat = 4;

}  // namespace

ChannelChatListItem::ChannelChatListItem(QSharedPointer<ChatListItemContext> context, HighlightingListItem* control)
    : RowRenderer(control),
      m_context(std::move(context)),
      m_control(control),
      m_endChatDialog(new EndChatDialog(this)) {
    m_textMonitor = pro_monitor([this] { updateTexts(); });
    m_pictureMonitor = pro_monitor([this] { updatePicture(); });
    if (!control) return;
    auto* menu = new wm::rillwork::ContextMenuHandler(control);
    connect(menu, &wm::rillwork::ContextMenuHandler::populating, this, &ChannelChatListItem::handleLongPressEvent);
    control->setContextMenuHandler(menu);
}

ChannelChatListItem::~ChannelChatListItem() = default;

void ChannelChatListItem::setData(const QVariant& element) {
    const pav::Conversation conversation = chatsPageElementOf(element).conversation();
    if (!(conversation == m_conversation)) m_conversation = conversation;
    m_pictureMonitor->evaluate();
    m_textMonitor->evaluate();
}

void ChannelChatListItem::updatePicture() {
    const QSharedPointer<AllServices> services = m_context ? m_context->services() : nullptr;
    if (!m_control || !services || m_conversation.conversationUri().isEmpty()) return;
    const QSharedPointer<pav::PAVServices> pav = services->pavServices();
    if (!m_conversation.fields().isChannelOwner) {
        const pav::Channel channel = pav->channelManager()->channel(m_conversation.fields().channelUri);
        m_control->setIconSource(QUrl(QStringLiteral("file://") + channel.imagePath()));
        return;
    }
    const pav::AvatarManager::ImagePtr image =
        pav->avatarManager()->getAvatar(m_conversation.firstParticipantOtherThan(QString()));
    if (image && !image->isNull()) m_control->setImage(*image);
}

void ChannelChatListItem::updateTexts() {
    const QSharedPointer<AllServices> services = m_context ? m_context->services() : nullptr;
    if (!m_control || !services) return;
    const QSharedPointer<pav::PAVServices> pav = services->pavServices();
    const QSharedPointer<pav::ConversationManager> conversations = pav->conversationManager();
    const QString uri = m_conversation.conversationUri();
    const QString channelName = pav->channelManager()->channel(m_conversation.fields().channelUri).name();
    QString title = channelName;
    if (m_conversation.fields().isChannelOwner) {
        const pav::Contact subscriber =
            pav->contactManager()->contact(m_conversation.firstParticipantOtherThan(QString()));
        title = tr("%1 : %2").arg(channelName, subscriber.name());
    }
    const QString draft = conversations->conversationState(uri).unsentText();
    const pav::ConversationManager::Messages messages = conversations->messages(uri);
    const int count = messages.size();
    const pav::Message last = count > 0 ? messages.at(count - 1) : pav::Message();
    QString description;
    QUrl icon;
    qint64 time = 0;
    if (!draft.isEmpty()) {
        icon = QUrl(QString::fromLatin1(ChatListItem::st_draftIcon));
        description = draft;
        if (count > 0) m_control->setTitleBold(last.isUnread());
    } else if (count > 0) {
        m_control->setTitleBold(last.isUnread());
        if (conversations->typingUsers(uri).size() < 1)
            MessageTexts::messageSummary(description, icon, services, last, title);
        else
            description = MessageTexts::typingText();
        time = last.timestamp();
    }
    m_control->setTitle(title);
    m_control->setMessageStatus(icon);
    m_control->setDescription(description, false);
    m_control->setTime(services->uiServices()
                           ? services->uiServices()->timestampManager()->formatRelativeTime(time, st_timeFormat)
                           : QString());
    if (wm::rillwork::ActionSet* set = m_control->actionSetCount() > 0 ? m_control->actionSetAt(0) : nullptr) {
        set->setTitle(title);
        set->setSubtitle(description);
        if (auto* open = m_control->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(st_openChannelAction)))
            open->setTitle(tr("Open Channel"));
        if (auto* end = m_control->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(st_endChatAction)))
            end->setTitle(tr("End Chat"));
    }
}

void ChannelChatListItem::handleLongPressEvent(wm::rillwork::ContextMenuShowingEvent*) {
    if (!m_control) return;
    if (m_control->actionSetCount() == 0) {
        auto* set = new wm::rillwork::ActionSet;
        auto* open = new wm::rillwork::ActionItem(set);
        open->setObjectName(QLatin1String(st_openChannelAction));
        connect(open, &wm::rillwork::AbstractActionItem::triggered, this,
                &ChannelChatListItem::handleOpenChannelClicked);
        set->add(open);
        auto* end = new wm::rillwork::DeleteActionItem(set);
        end->setObjectName(QLatin1String(st_endChatAction));
        connect(end, &wm::rillwork::AbstractActionItem::triggered, this, &ChannelChatListItem::handleEndChat);
        set->add(end);
        m_control->addActionSet(set);
    }
    m_textMonitor->evaluate();
}

void ChannelChatListItem::handleOpenChannelClicked() {
    PAV_USER_EVENT("handleOpenChannelClicked");
    const QSharedPointer<ChatListItemCallbacks> callbacks = m_context ? m_context->callbacks() : nullptr;
    const QString channelUri = m_conversation.fields().channelUri;
    if (callbacks && callbacks->openChannel && !channelUri.isEmpty())
        callbacks->openChannel(m_context->navigationContext(), channelUri);
}

void ChannelChatListItem::handleEndChat() {
    PAV_USER_EVENT("handleEndChat");
    if (m_context && m_context->services() && !m_conversation.conversationUri().isEmpty())
        m_endChatDialog->ask(m_context->activityContext(), m_context->services(), m_conversation);
}

}  // namespace pavui
