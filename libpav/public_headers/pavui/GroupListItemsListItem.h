// The row of a shared list's items page: a section header (a platform Header) or an item (the
// "GroupListItemListItem.qml" row). GroupListItemsListItemManager is the page's item provider.
#ifndef PAVUI_GROUPLISTITEMSLISTITEM_H
#define PAVUI_GROUPLISTITEMSLISTITEM_H

#include "pav/GroupList.h"
#include "pavui/ComputedListItemManager.h"

#include <QtCore/QString>

#include <boost/function.hpp>

namespace pavui {

// The page passes none; the row asks nothing of it.
struct GroupListItemsListItemCallbacks {};

class GroupListItemsListItem : public ComputedListItem<GroupListItemsListItemCallbacks> {
    Q_OBJECT
public:
    // A row with no document, for the provider's generic factory; it logs that it was used.
    explicit GroupListItemsListItem(QObject* parent = nullptr);
    // A header row for "pav::GroupListItemHeader", else an item row of the list; changed (may be
    // empty) is the page's hook for the row's check changes.
    GroupListItemsListItem(const QString& type, const pav::GroupList& list, const QString& groupUri,
                           boost::function<void()> changed);

protected:
    void updateContent() override;

private:
    pav::GroupList m_list;
    QString m_groupUri;
    QString m_listUri;
    boost::function<void()> m_changeCallback;
};

// Makes every row with the generic factory.
class GroupListItemsListItemManager
    : public ComputedListItemManager<GroupListItemsListItem, GroupListItemsListItemCallbacks> {
public:
    using ComputedListItemManager::ComputedListItemManager;
};

}  // namespace pavui

#endif
