// The views of a shared list's items page: the filter modes, the sections of each grouping (fixed
// due-date and priority headers, computed category and assignee headers), the order of items
// within a section, and the data model of a grouping.
#ifndef PAVUI_GROUPLISTITEMSMODEL_H
#define PAVUI_GROUPLISTITEMSMODEL_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupListItem.h"
#include "pav/GroupListItemHeader.h"
#include "pavui/LocaleManager.h"
#include "pavui/SectionList.h"

#include <QtCore/QDateTime>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

#include <boost/function.hpp>

namespace wm::rillwork {
class DataModel;
}

namespace pavui {

class AllServices;

// The modes of the filter drop-down; any other value lets every item through.
enum GroupListItemFilter {
    OutstandingItems = 0,
    CompletedItems = 1,
    AllItems = 2,
    DeletedItems = 3,
    ItemsAssignedToMe = 4
};

// What the filters, sections and headers need beyond the item.
struct GroupListItemFacts {
    // The local user's PIN and profile name.
    boost::function<QString()> selfPin;
    boost::function<QString()> selfName;
    // The display name of a group contact by URI; empty when it has none.
    boost::function<QString(const QString&)> contactName;
    boost::function<QDateTime()> now;
};
// The facts as the UI services tell them, with the system clock.
GroupListItemFacts groupListItemFacts(QSharedPointer<AllServices> services);

using GroupListItemSections = pav::SectionList<pav::GroupListItemHeader, QVariant>;

// "OUTSTANDING", "COMPLETED", "ALL", "DELETED", "ASSIGNEDTOME"; any other text keeps the current mode.
int groupListItemFilterMode(const QString& option, int current);
bool passesGroupListItemFilter(const pav::GroupListItem& item, int mode, const GroupListItemFacts& facts);

// A "pav::GroupListItem" variant of the item.
QVariant groupListItemToVariant(const pav::GroupListItem& item);
// Due date first (none last), then High, Normal, others, then the name ignoring case.
bool compareGroupListItems(const QVariant& a, const QVariant& b);

// When the item was added, in milliseconds: the groups service names an item by that time and its
// creator's PIN ("1700000000000/ca978112"); 0 for an id that is not so.
qint64 groupListItemAdded(const pav::GroupListItem& item);
// Added before the other; items added at the same moment by their ids, so every phone agrees.
bool groupListItemAddedEarlier(const pav::GroupListItem& a, const pav::GroupListItem& b);

// The assignee's name: the local user's, the contact's (its URI when nameless), the free text, or
// "Not Assigned".
QString assignedToName(const pav::GroupListItem& item, const GroupListItemFacts& facts);
// A computed header of type "HeaderType_Category" or "HeaderType_AssignTo" for the item.
pav::GroupListItemHeader headerForItem(const pav::GroupListItem& item, const QString& type,
                                       const GroupListItemFacts& facts);
// One header per distinct category (or assignee) of all items, sorted for display.
iface::ObservableList<pav::GroupListItemHeader> groupListItemHeaders(
    const iface::ObservableList<pav::GroupListItem>& items, const QString& type, const GroupListItemFacts& facts,
    LocaleManager::Handle locale);

// The model of a grouping ("DATEADDED", "DUEDATE", "PRIORITY", "CATEGORY", "ASSIGNTO") of the items
// that pass the filter mode, owned by the caller (or the parent); null for any other grouping.
// "DATEADDED" is flat, in the order the items were added; sections without items are hidden.
wm::rillwork::DataModel* groupListItemsModel(const iface::ObservableList<pav::GroupListItem>& items,
                                             const QString& grouping, int mode, const GroupListItemFacts& facts,
                                             LocaleManager::Handle locale, QObject* parent = nullptr);

}  // namespace pavui

#endif
