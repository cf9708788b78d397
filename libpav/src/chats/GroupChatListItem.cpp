#include "pavui/chats/GroupChatListItem.h"

#include "iface/ObservableMonitor.h"
#include "pav/GroupConversationManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/ChatsPageElement.h"
#include "pavui/EndChatDialog.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"

#include <QtCore/QUrl>

namespace pavui {

namespace {

const char* const st_openGroup = "openGroupAction";
const char* const st_endChat = "endChatAction";
// formatRelativeTime's kind for chat rows.
const int st_timeFormat = 4;

QUrl iconUrl(const QString& path) { return path.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(path) : QUrl(path); }

}  // namespace

GroupChatListItem::GroupChatListItem(QSharedPointer<ChatListItemContext> context, OpenGroup openGroup,
                                     HighlightingListItem* control)
    : RowRenderer(control),
      m_context(std::move(context)),
      m_openGroup(std::move(openGroup)),
      m_endChatDialog(new EndChatDialog(this)) {
    m_actionMonitor = pro_monitor([this] { updateActions(); });
    if (!control) return;
    auto* menu = new wm::rillwork::ContextMenuHandler(control);
    connect(menu, &wm::rillwork::ContextMenuHandler::populating, this, &GroupChatListItem::handleLongPressEvent);
    control->setContextMenuHandler(menu);
}

GroupChatListItem::~GroupChatListItem() = default;

HighlightingListItem* GroupChatListItem::prv_row() const { return qobject_cast<HighlightingListItem*>(parent()); }

void GroupChatListItem::setChat(const QVariant& element) {
    m_chat = chatsPageElementOf(element).groupConversation();
    if (!m_contentMonitor) m_contentMonitor = pro_monitor([this] { updateContent(); });
    m_contentMonitor->evaluate();
    m_actionMonitor->evaluate();
}

QString GroupChatListItem::prv_displayName() const {
    return m_chat.generalDiscussion() ? tr("General Discussion") : m_chat.name();
}

void GroupChatListItem::updateContent() {
    HighlightingListItem* row = prv_row();
    const QSharedPointer<AllServices> services = m_context ? m_context->services() : nullptr;
    if (!row || !services) return;
    const QSharedPointer<pav::GroupManager> groups = services->groupManager();
    const QString draft = groups->groupConversationManager()->pendingText(m_chat.uri());
    if (!draft.isEmpty()) {
        row->setMessageStatus(QUrl(QString::fromLatin1(st_draftIcon)));
        row->setDescription(draft, false);
    } else if (!m_chat.latestMessage().isEmpty()) {
        row->setMessageStatus(QUrl(QString::fromLatin1(st_messageIcon)));
        row->setDescription(m_chat.latestMessage(), false);
    }
    const pav::Group group = groups->groupOfConversation(m_chat.uri());
    row->setIconSource(iconUrl(pav::GroupManager::groupIconPath(group)));
    row->setTitle(tr("%1: %2").arg(group.name(), prv_displayName()));
    row->setTitleBold(m_chat.isUpdated());
}

void GroupChatListItem::updateActions() {
    HighlightingListItem* row = prv_row();
    const QSharedPointer<AllServices> services = m_context ? m_context->services() : nullptr;
    if (!row || !services || m_chat.uri().isEmpty()) return;
    if (wm::rillwork::ActionSet* set = row->actionSetCount() > 0 ? row->actionSetAt(0) : nullptr) {
        set->setSubtitle(m_chat.latestMessage().isEmpty() ? prv_displayName() : m_chat.latestMessage());
        if (auto* open = row->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(st_openGroup)))
            open->setTitle(tr("Open Group"));
        if (auto* end = row->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(st_endChat)))
            end->setTitle(tr("End Discussion"));
    }
    if (services->uiServices())
        row->setTime(
            services->uiServices()->timestampManager()->formatRelativeTime(m_chat.latestTimestamp(), st_timeFormat));
}

void GroupChatListItem::handleLongPressEvent(wm::rillwork::ContextMenuShowingEvent*) {
    HighlightingListItem* row = prv_row();
    const QSharedPointer<AllServices> services = m_context ? m_context->services() : nullptr;
    if (!row || !services) return;
    if (row->actionSetCount() == 0) {
        auto* set = new wm::rillwork::ActionSet;
        auto* open = new wm::rillwork::ActionItem(set);
        open->setObjectName(QLatin1String(st_openGroup));
        open->setImageSource(QUrl(QStringLiteral("asset:///images/MainScreen/NavigationBar/groups.png")));
        connect(open, &wm::rillwork::AbstractActionItem::triggered, this, &GroupChatListItem::handleOpenGroupClicked);
        set->add(open);
        auto* end = new wm::rillwork::DeleteActionItem(set);
        end->setObjectName(QLatin1String(st_endChat));
        connect(end, &wm::rillwork::AbstractActionItem::triggered, this, &GroupChatListItem::handleEndChat);
        set->add(end);
        row->addActionSet(set);
    }
    row->actionSetAt(0)->setTitle(services->groupManager()->groupOfConversation(m_chat.uri()).name());
    m_actionMonitor->evaluate();
}

void GroupChatListItem::handleEndChat() {
    PAV_USER_EVENT("handleEndChat");
    const QSharedPointer<AllServices> services = m_context ? m_context->services() : nullptr;
    if (!services || m_chat.uri().isEmpty()) return;
    // Its messages go from this phone: not before the user says so.
    const QString uri = m_chat.uri();
    m_endChatDialog->ask(EndChatDialog::Ending::Discussions, 1, tr("End Discussion"), [services, uri] {
        services->groupManager()->groupConversationManager()->clearConversation(uri);
    });
}

void GroupChatListItem::handleOpenGroupClicked() {
    PAV_USER_EVENT("handleOpenGroupClicked");
    const QSharedPointer<AllServices> services = m_context ? m_context->services() : nullptr;
    if (!services) return;
    const pav::Group group = services->groupManager()->groupOfConversation(m_chat.uri());
    if (group.uri().isEmpty()) return;  // the chat's group is gone
    services->groupManager()->clearSplatGroupList(group.uri());
    if (m_openGroup) m_openGroup(m_context->navigationContext(), group.uri());
}

}  // namespace pavui
