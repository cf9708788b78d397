// The chats of one group, newest activity first: each row with the chat's name, last message and
// time, its unread mark and the rights to delete it. A row opens its chat; "startChat" opens the
// new chat sheet and the chat it creates; the list view's delete asks first, then goes to the service.
#ifndef PAVUI_GROUPCHATLISTPANE_H
#define PAVUI_GROUPCHATLISTPANE_H

#include "pavui/PageContext.h"
#include "pavui/groups/GroupActivity.h"
#include "pavui/groups/GroupChatRows.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

#include <memory>

namespace pav {
class GroupManager;
}
namespace wm::rillwork {
class ListView;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class GroupAddNewChatSheet;
class GroupPaneCallbacks;

class GroupChatListPane : public GroupActivity {
    Q_OBJECT
public:
    GroupChatListPane(const PageContext& context, QString groupUri, QSharedPointer<GroupPaneCallbacks> callbacks);
    ~GroupChatListPane() override;

    wm::rillwork::Page* page() override { return m_page; }
    GroupAddNewChatSheet* addChatSheet() const { return m_addChatSheet.data(); }

    static bool newestFirst(const QVariantMap& a, const QVariantMap& b) { return GroupChatRows::newestFirst(a, b); }
    // Opens the first of the chats that a new chat sheet created.
    void openChat(const QStringList& conversationUris);

public slots:
    void back();
    void chatSelected(QVariantList list);
    void addChat();
    void onDeleteChat(QString conversationUri);
    void onAddChatClosed();

signals:
    void triggered(QVariantList indexPath);

protected:
    void handleGroupDeleted() override;

private:
    void prv_pushChat(const QString& conversationUri);
    bool prv_mayDelete(const QString& conversationUri) const;
    void prv_deleteChat(const QString& conversationUri);

    QSharedPointer<pav::GroupManager> m_groupManager;
    QSharedPointer<AllServices> m_services;
    QSharedPointer<GroupPaneCallbacks> m_callbacks;
    std::unique_ptr<GroupChatRows> m_rows;
    QSharedPointer<GroupAddNewChatSheet> m_addChatSheet;
    QPointer<wm::rillwork::Page> m_page;
    QPointer<wm::rillwork::ListView> m_listView;
};

}  // namespace pavui

#endif
