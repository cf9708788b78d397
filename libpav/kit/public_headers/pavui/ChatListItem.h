// Draws a chats-list row from its conversation: the partner's name and avatar, then the draft, the
// partner's typing notice or the last message's summary with its state icon and time; the title is
// bold while the last message is unread. Redraws itself through monitors. UI thread only.
#ifndef PAVUI_CHATLISTITEM_H
#define PAVUI_CHATLISTITEM_H

#include "pav/Conversation.h"
#include "pavui/RowRenderer.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class AllServices;
class HighlightingListItem;

class ChatListItem : public RowRenderer {
    Q_OBJECT
public:
    static constexpr const char* st_draftIcon = "asset:///images/message_states/draft.png";

    ChatListItem(QSharedPointer<AllServices> services, HighlightingListItem* row);
    ~ChatListItem() override;

    // The element holds a pavui::ChatsPageElement; redraws at once.
    void setData(const QVariant& element);
    const pav::Conversation& conversation() const { return m_conversation; }

private:
    void updateContent();
    void updateAvatar();
    HighlightingListItem* prv_row() const;

    QSharedPointer<AllServices> m_services;
    pav::Conversation m_conversation;
    iface::ObservableMonitor* m_contentMonitor;
    iface::ObservableMonitor* m_avatarMonitor;
};

}  // namespace pavui

#endif
