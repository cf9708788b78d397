// Draws a group chat's row of the main chats list: the group's icon, "group: chat" as the title,
// the unsent text with the draft icon or else the last message, the time, bold while the chat is
// unread. Its context menu opens the group or ends the discussion, deleting its messages, once the
// user confirms it. UI thread only.
#ifndef PAVUI_GROUPCHATLISTITEM_H
#define PAVUI_GROUPCHATLISTITEM_H

#include "pav/GroupConversation.h"
#include "pavui/NavigationContext.h"
#include "pavui/RowRenderer.h"
#include "platform/rillwork/Events.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

#include <functional>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class ChatListItemContext;
class EndChatDialog;
class HighlightingListItem;

class GroupChatListItem : public RowRenderer {
    Q_OBJECT
public:
    static constexpr const char* st_draftIcon = "asset:///images/message_states/draft.png";
    static constexpr const char* st_messageIcon = "asset:///images/message_states/grey_pellet.png";

    // The chats list's opener of a group's page.
    using OpenGroup = std::function<void(SpNavigationContext, QString)>;

    // A child of the row; the row's long press offers the menu.
    GroupChatListItem(QSharedPointer<ChatListItemContext> context, OpenGroup openGroup, HighlightingListItem* control);
    ~GroupChatListItem() override;

    // The row's data: a pavui::ChatsPageElement of a group chat. Redraws at once.
    void setChat(const QVariant& element);
    const pav::GroupConversation& chat() const { return m_chat; }

public slots:
    void handleOpenGroupClicked();
    void handleLongPressEvent(wm::rillwork::ContextMenuShowingEvent* event);
    void handleEndChat();

private:
    void updateContent();
    void updateActions();
    QString prv_displayName() const;
    HighlightingListItem* prv_row() const;

    pav::GroupConversation m_chat;
    QSharedPointer<ChatListItemContext> m_context;
    OpenGroup m_openGroup;
    iface::ObservableMonitor* m_contentMonitor = nullptr;
    iface::ObservableMonitor* m_actionMonitor;
    EndChatDialog* m_endChatDialog;
};

}  // namespace pavui

#endif
