// The row of a shared list's items page: a section header (a platform Header) or an item (the
// "GroupListItemListItem.qml" row with its check box and context actions). A change made on the
// row shows at once and goes to the groups service; the service's version follows through the
// list. GroupListItemsListItemManager is the page's item provider.
#ifndef PAVUI_GROUPLISTITEMSLISTITEM_H
#define PAVUI_GROUPLISTITEMSLISTITEM_H

#include "pav/GroupList.h"
#include "pav/GroupListItem.h"
#include "pavui/ComputedListItemManager.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <boost/function.hpp>

namespace pavui {

class GroupAddListItemSheet;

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
    ~GroupListItemsListItem() override;

    GroupAddListItemSheet* itemSheet() const { return m_itemSheet.data(); }

protected:
    void updateContent() override;

private slots:
    void onCheckedChanged(bool checked);
    void handleMarkCompletedClicked();
    void handleMarkOutstandingClicked();
    void handleEditClicked();
    void handleDeleteClicked();
    void handleRestoreDeletedClicked();
    void handleRemoveDeletedClicked();
    void handleAddListItemSheetClosed();

private:
    void prv_updateHeader();
    void prv_updateItem();
    QString prv_assignee(const pav::GroupListItem& item) const;
    pav::GroupListItem prv_item() const;
    // Shows the changed item at once, keeping the row's place.
    void prv_show(const pav::GroupListItem& item);

    pav::GroupList m_list;
    QString m_groupUri;
    QString m_listUri;
    boost::function<void()> m_changeCallback;
    QString m_localPin;
    QSharedPointer<GroupAddListItemSheet> m_itemSheet;
};

// The page's provider: every row an item or header row of the page's list.
class GroupListItemsListItemManager
    : public ComputedListItemManager<GroupListItemsListItem, GroupListItemsListItemCallbacks> {
public:
    using ComputedListItemManager::ComputedListItemManager;
    GroupListItemsListItemManager(QSharedPointer<AllServices> services,
                                  QSharedPointer<NavigationContext> navigationContext,
                                  QSharedPointer<ActivityContext> activityContext,
                                  QSharedPointer<GroupListItemsListItemCallbacks> callbacks, pav::GroupList list,
                                  QString groupUri);

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;

private:
    pav::GroupList m_list;
    QString m_groupUri;
};

}  // namespace pavui

#endif
