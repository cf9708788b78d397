// The shared lists of the user's groups: each group's lists ("groupList"), a list's items
// ("groupListItem") and its comments ("groupListComment"), each mirrored while someone holds it,
// the list requests, and the one list a group's view hides while its delete can be undone.
// UI thread only.
#ifndef PAV_GROUPLISTSMANAGER_H
#define PAV_GROUPLISTSMANAGER_H

#include "iface/WeakReferenceCache.h"
#include "pav/GroupList.h"
#include "pav/GroupListComment.h"
#include "pav/GroupListItem.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/Requests.h"
#include "pav/detail/HidingView.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <boost/function.hpp>

namespace pav {

class GroupListsManager : public QObject {
    Q_OBJECT
public:
    using ListView = detail::HidingView<GroupList>;
    using ItemList = LiveList<GroupListItem, QString>;
    using CommentList = LiveList<GroupListComment, QString>;
    using Started = boost::function<void(QStringList)>;

    explicit GroupListsManager(QSharedPointer<ListApiMultiplexer> multiplexer);
    ~GroupListsManager() override;

    // Each shared while someone holds it.
    ListView::Handle groupLists(const QString& groupUri);
    ItemList::Handle listItems(const QString& listUri);
    CommentList::Handle listComments(const QString& listUri);

    // Among the shown lists (the last of the URI); a default record when none.
    GroupList findList(const QString& groupUri, const QString& listUri);
    GroupList groupList(const QString& groupUri, const QString& listUri) { return findList(groupUri, listUri); }
    bool hasList(const QString& listUri, const QString& groupUri);
    // A default record while the items load or when none has the id.
    GroupListItem findItem(const QString& listUri, const QString& itemId);

    // Hides the list from the group's view, showing the one hidden before; nothing is sent.
    void hideList(const QString& groupUri, const QString& listUri);
    void showHiddenLists(const QString& groupUri);
    void unhideLists(const QString& groupUri) { showHiddenLists(groupUri); }

    // Requests; none waits for an answer. The callback hears once the keys of the group's lists
    // that the service adds under the cookie.
    void startNewList(const QString& groupUri, const QString& cookie, const QString& name, const Started& callback);
    void deleteList(const QString& groupListUri);
    void discussList(const QString& message, const QString& groupListUri);
    // No item id: the new item comes with its id in the service's list messages.
    void createListItem(const GroupListItem& item, const QString& groupListUri);
    void editListItem(const GroupListItem& item, const QString& groupListUri);
    void deleteListItem(const QString& itemId, bool removeDeletedItem, const QString& groupListUri);
    void restoreListItem(const QString& itemId, const QString& groupListUri);
    void moveListItem(const QString& itemId, const QString& sourceListUri, const QString& destinationListUri);
    void clearSplatList(const QString& listUri);
    void clearListSplat(const QString& listUri) { clearSplatList(listUri); }
    void clearSplatListItem(const QString& itemId, const QString& listUri);
    void clearItemSplat(const QString& itemId, const QString& listUri) { clearSplatListItem(itemId, listUri); }
    void clearSplatListComments(const QString& listUri);
    void clearListCommentsSplat(const QString& listUri) { clearSplatListComments(listUri); }

private:
    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    iface::WeakReferenceCache<QString, ListView> m_lists;
    iface::WeakReferenceCache<QString, ItemList> m_items;
    iface::WeakReferenceCache<QString, CommentList> m_comments;
};

}  // namespace pav

#endif
