// Fills a chats-list row for a multi-person chat: a composite avatar of up to four participants (or
// three and a member count), the participants' names as title, the latest message or the draft, its
// state icon and time, and a context menu that leaves the chat once the user confirms it. Both
// parts follow their data.
#ifndef PAVUI_MULTIPERSONCHATLISTITEM_H
#define PAVUI_MULTIPERSONCHATLISTITEM_H

#include "pav/Conversation.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/RowRenderer.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class Container;
class ContextMenuShowingEvent;
class Control;
}  // namespace wm::rillwork

namespace pavui {

class ChatListItemContext;
class EndChatDialog;
class HighlightingListItem;

class MultipersonChatListItem : public RowRenderer {
    Q_OBJECT
public:
    static constexpr const char* st_endChatAction = "endChatAction";

    // A child of the row.
    MultipersonChatListItem(QSharedPointer<ChatListItemContext> context, HighlightingListItem* row);
    ~MultipersonChatListItem() override;

    // The row's data: a pavui::ChatsPageElement. Redraws at once.
    void setData(const QVariant& element);
    const pav::Conversation& conversation() const { return m_conversation; }

private slots:
    void handleLongPressEvent(wm::rillwork::ContextMenuShowingEvent* event);
    void handleEndChat();

private:
    void prv_updateTexts();
    void prv_updateAvatar();
    QString prv_title() const;
    QString prv_name(const QString& userUri) const;
    // The row's avatar control named name, made by make and set in the row when it has none.
    void prv_ensureAvatar(const char* name, wm::rillwork::Control* (MultipersonChatListItem::*make)() const);
    wm::rillwork::Control* prv_makeOne() const;
    wm::rillwork::Control* prv_makeEmpty() const;
    wm::rillwork::Control* prv_makeTwo() const;
    wm::rillwork::Control* prv_makeThree() const;
    wm::rillwork::Control* prv_makeFour() const;
    void prv_sized(wm::rillwork::Control* control) const;
    void prv_putAvatar(int participant, const char* viewName);

    QPointer<HighlightingListItem> m_row;
    pav::Conversation m_conversation;
    QSharedPointer<ChatListItemContext> m_itemContext;
    iface::ObservableMonitor* m_textMonitor = nullptr;
    iface::ObservableMonitor* m_avatarMonitor = nullptr;
    EndChatDialog* m_endChatDialog = nullptr;
};

}  // namespace pavui

#endif
