// Draws a channel chat row: for the owner the channel's name with the subscriber's name and avatar,
// for a subscriber the channel's name and picture; then the draft, the typing notice or the last
// message's summary with its time. Its context menu opens the channel's profile or ends the chat
// once the user confirms it. UI thread only.
#ifndef PAVUI_CHANNELCHATLISTITEM_H
#define PAVUI_CHANNELCHATLISTITEM_H

#include "pav/Conversation.h"
#include "pavui/RowRenderer.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class ContextMenuShowingEvent;
}

namespace pavui {

class ChatListItemContext;
class EndChatDialog;
class HighlightingListItem;

class ChannelChatListItem : public RowRenderer {
    Q_OBJECT
public:
    static constexpr const char* st_openChannelAction = "openChannelAction";
    static constexpr const char* st_endChatAction = "endChatAction";

    ChannelChatListItem(QSharedPointer<ChatListItemContext> context, HighlightingListItem* control);
    ~ChannelChatListItem() override;

    // The element holds a pavui::ChatsPageElement.
    void setData(const QVariant& element);
    const pav::Conversation& conversation() const { return m_conversation; }

public slots:
    void handleOpenChannelClicked();
    void handleLongPressEvent(wm::rillwork::ContextMenuShowingEvent* event);
    void handleEndChat();

private:
    void updatePicture();
    void updateTexts();

    QSharedPointer<ChatListItemContext> m_context;
    HighlightingListItem* m_control;
    pav::Conversation m_conversation;
    iface::ObservableMonitor* m_textMonitor;
    iface::ObservableMonitor* m_pictureMonitor;
    EndChatDialog* m_endChatDialog;
};

}  // namespace pavui

#endif
