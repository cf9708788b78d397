// Builds the chats tab's page in code and owns its controls: the filter drop-down heading the list,
// the list view, the empty state, the page actions (invite, multi-person chat, broadcast, start a
// chat), the keyboard shortcuts and the multi-select mode that ends several chats at once, once the
// user confirms it.
#ifndef PAVUI_CHATSPAGELAYOUT_H
#define PAVUI_CHATSPAGELAYOUT_H

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

namespace wm::rillwork {
class ActionItem;
class Container;
class DeleteActionItem;
class DropDown;
class Label;
class ListView;
class Page;
class Shortcut;
}  // namespace wm::rillwork

namespace pavui {

class ChatEndings;
class ChatListItemContext;
class ChatsPageElement;
class EndChatDialog;

class ChatsPageLayout : public QObject {
    Q_OBJECT
public:
    ChatsPageLayout(QSharedPointer<ChatListItemContext> itemContext, QObject* parent);
    ~ChatsPageLayout() override;

    wm::rillwork::Page* page() const { return m_page; }
    // The list shows with chats, the empty state without.
    void setHasChats(bool hasChats);
    // What the list says under its drop-down when the choice leaves no chat; empty: nothing.
    void setNoMatchText(const QString& text);
    // The list shows another model's rows now.
    void listReplaced();

public slots:
    void multiSelectModeChanged(bool active);
    void onListItemSelection(QVariantList indexPath, bool selected);
    void handleBroadcastActionClicked();
    void handleInviteActionClicked();
    void handleMultipersonChatClicked();
    void handleMultiChatContactsSelected(QStringList uris);
    void handleEndMultiChats();
    void handleStartChatActionClicked();
    void handleStartChatContactSelected(QString uri);
    void handleShortcutScrollBottom();
    void handleShortcutScrollTop();
    void handleShortcutSearch();

private:
    void prv_retranslate();
    // The selected entries in selection order; paths outside the model are left out.
    QList<ChatsPageElement> prv_selectedElements() const;
    void prv_openConversation(const QString& conversationUri);
    // Ends those chats (clears the group chats among them), then leaves multi-select mode.
    void prv_endChats(const QList<ChatsPageElement>& elements);

    QSharedPointer<ChatListItemContext> m_itemContext;
    wm::rillwork::Page* m_page = nullptr;
    wm::rillwork::ActionItem* m_inviteAction = nullptr;
    wm::rillwork::ActionItem* m_multiChatAction = nullptr;
    wm::rillwork::ActionItem* m_broadcastAction = nullptr;
    wm::rillwork::ActionItem* m_startChatAction = nullptr;
    wm::rillwork::DeleteActionItem* m_endAction = nullptr;
    wm::rillwork::DropDown* m_dropDown = nullptr;
    wm::rillwork::Container* m_dropDownContainer = nullptr;
    wm::rillwork::ListView* m_listView = nullptr;
    wm::rillwork::Container* m_listContainer = nullptr;
    wm::rillwork::Label* m_emptyLabel = nullptr;
    wm::rillwork::Label* m_noMatchLabel = nullptr;
    wm::rillwork::Container* m_emptyContainer = nullptr;
    wm::rillwork::Shortcut* m_inviteShortcut = nullptr;
    // Asks before the selected chats end; made at the first ending.
    EndChatDialog* m_endChatsDialog = nullptr;
    // The chats ended and still listed, told ended once they are not.
    ChatEndings* m_endings = nullptr;
};

}  // namespace pavui

#endif
