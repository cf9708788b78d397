// The context menu of a chats-list row: view the partner's profile, start a video or voice chat
// while the partner can take one, end the chat. Titles and the video-chat action follow the data
// through monitors. Ending asks first, as the chat's own pane does. UI thread only.
#ifndef PAVUI_CHATLISTITEMACTIONHANDLER_H
#define PAVUI_CHATLISTITEMACTIONHANDLER_H

#include "pav/Conversation.h"
#include "pavui/RowActionHandler.h"
#include "platform/rillwork/Events.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class ActionItem;
class Control;
}  // namespace wm::rillwork

namespace pavui {

class ChatListItemContext;
class EndChatDialog;

class ChatListItemActionHandler : public RowActionHandler {
    Q_OBJECT
public:
    ChatListItemActionHandler(wm::rillwork::Control* row, QSharedPointer<ChatListItemContext> context);
    ~ChatListItemActionHandler() override;

    void setData(const QVariant& element);

private slots:
    void handleViewProfileClicked();
    void handleStartVideoChat();
    void handleEndChat();
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event) override;
    void onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type type) override;

private:
    void updateVideoChatAction();
    void writeTitles() override;
    wm::rillwork::ActionItem* prv_action(const char* name) const;
    void prv_removeVideoChatAction();
    QString prv_partnerUri() const;

    QVariant m_videoChatState;
    QSharedPointer<iface::ObservableMonitor> m_videoChatMonitor;
    pav::Conversation m_conversation;
    QSharedPointer<ChatListItemContext> m_context;
    EndChatDialog* m_endChatDialog;
};

}  // namespace pavui

#endif
