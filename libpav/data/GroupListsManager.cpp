#include "pav/GroupListsManager.h"

#include "pav/GroupListCommentJsonAdapter.h"
#include "pav/GroupListItemJsonAdapter.h"
#include "pav/GroupListJsonAdapter.h"

namespace pav {

namespace {

using Request = QSharedPointer<JsonWriter>;

void add(const Request& request, const char* name, const QString& value) {
    request->addAttribute(QString::fromLatin1(name), value);
}

// The due date and, only with one set, when the item turns high priority.
void addDueDate(const Request& request, const GroupListItem& item) {
    add(request, "dueDate", item.dueDate() == 0 ? QString() : QString::number(item.dueDate()));
    if (item.dueDate() != 0) add(request, "makeHighPriority", item.makeHighPriority());
}

template <class List, class Adapter>
typename List::Handle liveList(const QSharedPointer<ListApiMultiplexer>& multiplexer, const char* type,
                               const QString& id) {
    return List::create(multiplexer, typename List::Adapter(new Adapter), QString::fromLatin1(type), id, true);
}

}  // namespace

GroupListsManager::GroupListsManager(QSharedPointer<ListApiMultiplexer> multiplexer)
    : m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_lists([lists = m_multiplexer](const QString& groupUri) {
          return ListView::Handle(
              new ListView(liveList<ListView::Live, GroupListJsonAdapter>(lists, "groupList", groupUri)));
      }),
      m_items([lists = m_multiplexer](const QString& listUri) {
          return liveList<ItemList, GroupListItemJsonAdapter>(lists, "groupListItem", listUri);
      }),
      m_comments([lists = m_multiplexer](const QString& listUri) {
          return liveList<CommentList, GroupListCommentJsonAdapter>(lists, "groupListComment", listUri);
      }) {}

GroupListsManager::~GroupListsManager() = default;

GroupListsManager::ListView::Handle GroupListsManager::groupLists(const QString& groupUri) {
    return m_lists.get(groupUri);
}

GroupListsManager::ItemList::Handle GroupListsManager::listItems(const QString& listUri) {
    return m_items.get(listUri);
}

GroupListsManager::CommentList::Handle GroupListsManager::listComments(const QString& listUri) {
    return m_comments.get(listUri);
}

GroupList GroupListsManager::findList(const QString& groupUri, const QString& listUri) {
    const ListView::Handle view = groupLists(groupUri);
    return view->at(view->indexOfUri(listUri, true));
}

bool GroupListsManager::hasList(const QString& listUri, const QString& groupUri) {
    return groupLists(groupUri)->indexOfUri(listUri, true) >= 0;
}

GroupListItem GroupListsManager::findItem(const QString& listUri, const QString& itemId) {
    const ItemList::Handle items = listItems(listUri);
    if (items->isLoading()) return GroupListItem();
    return items->valueForKey(itemId);
}

void GroupListsManager::hideList(const QString& groupUri, const QString& listUri) {
    groupLists(groupUri)->hideOnly(listUri);
}

void GroupListsManager::showHiddenLists(const QString& groupUri) { groupLists(groupUri)->showAll(); }

void GroupListsManager::startNewList(const QString& groupUri, const QString& cookie, const QString& name,
                                     const Started& callback) {
    m_requests.sendKept("groupListStartNew", {{"groupUri", groupUri}, {"cookie", cookie}, {"name", name}});
    groupLists(groupUri)->live().addCookieListener(cookie, callback, 0);
}

void GroupListsManager::deleteList(const QString& groupListUri) {
    m_requests.sendKept("groupListDelete", {{"groupListUri", groupListUri}});
}

void GroupListsManager::discussList(const QString& message, const QString& groupListUri) {
    m_requests.sendKept("groupListDiscuss", {{"message", message}, {"groupListUri", groupListUri}});
}

void GroupListsManager::createListItem(const GroupListItem& item, const QString& groupListUri) {
    const Request request = Requests::make("groupListItemCreateNew");
    add(request, "category", item.category());
    add(request, "status", item.status());
    add(request, "groupListUri", groupListUri);
    add(request, "priority", item.priority());
    if (!item.assignedToContactUri().isEmpty())
        add(request, "assignedToContactUri", item.assignedToContactUri());
    else
        add(request, "assignedToString", item.assignedToString());
    add(request, "itemName", item.itemName());
    addDueDate(request, item);
    m_requests.sendKept(request);
}

void GroupListsManager::editListItem(const GroupListItem& item, const QString& groupListUri) {
    const Request request = Requests::make("groupListItemEdit");
    add(request, "itemId", item.itemId());
    if (item.status() == QLatin1String("Completed")) add(request, "completedByUri", item.completedByUri());
    add(request, "category", item.category());
    add(request, "status", item.status());
    add(request, "groupListUri", groupListUri);
    add(request, "priority", item.priority());
    add(request, "assignedToContactUri", item.assignedToContactUri());
    add(request, "assignedToString", item.assignedToString());
    if (!item.itemName().isEmpty()) add(request, "itemName", item.itemName());
    addDueDate(request, item);
    m_requests.sendKept(request);
}

void GroupListsManager::deleteListItem(const QString& itemId, bool removeDeletedItem, const QString& groupListUri) {
    const Request request = Requests::make("groupListItemDelete");
    add(request, "itemId", itemId);
    request->addAttribute(QStringLiteral("removeDeletedItem"), removeDeletedItem);
    add(request, "groupListUri", groupListUri);
    m_requests.sendKept(request);
}

void GroupListsManager::restoreListItem(const QString& itemId, const QString& groupListUri) {
    m_requests.sendKept("groupListItemRestore", {{"itemId", itemId}, {"groupListUri", groupListUri}});
}

void GroupListsManager::moveListItem(const QString& itemId, const QString& sourceListUri,
                                     const QString& destinationListUri) {
    m_requests.sendKept(
        "groupListItemMove",
        {{"itemId", itemId}, {"groupListUriSource", sourceListUri}, {"groupListUriDestination", destinationListUri}});
}

void GroupListsManager::clearSplatList(const QString& listUri) {
    m_requests.sendOwn("groupClearSplatList", {{"listUri", listUri}});
}

void GroupListsManager::clearSplatListItem(const QString& itemId, const QString& listUri) {
    m_requests.sendOwn("groupClearSplatListItem", {{"itemId", itemId}, {"listUri", listUri}});
}

void GroupListsManager::clearSplatListComments(const QString& listUri) {
    m_requests.sendOwn("groupClearSplatListComments", {{"listUri", listUri}});
}

}  // namespace pav
