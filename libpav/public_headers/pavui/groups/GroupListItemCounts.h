// The counts behind the filter options of a shared list's items page: views of the item list that
// follow it (open, completed, deleted, assigned to the local user) and the list itself. Reads go
// through the views, so a tracked caller runs again when a count changes.
#ifndef PAVUI_GROUPLISTITEMCOUNTS_H
#define PAVUI_GROUPLISTITEMCOUNTS_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupListItem.h"
#include "pavui/groups/groupListItemsModel.h"

#include <QtCore/QString>

namespace pavui {

class GroupListItemCounts {
public:
    using Items = iface::ObservableList<pav::GroupListItem>;

    GroupListItemCounts(const Items& items, const GroupListItemFacts& facts);

    // "Incomplete (%1)", "Complete (%1)", "Deleted (%1)", "All (%1)" or "Assigned to Me (%1)" for
    // the option value ("OUTSTANDING" ...) with its count; a null text for any other value.
    QString optionText(const QString& option) const;
    // The completed mode offers "Delete Completed Items" while an item is completed.
    bool offersDeleteCompleted(int mode) const;
    // The items of a filter mode (every item for a mode of no filter).
    const Items& items(int mode) const;

private:
    Items m_all;
    Items m_outstanding;
    Items m_completed;
    Items m_deleted;
    Items m_assignedToMe;
};

}  // namespace pavui

#endif
