// The items of one shared list of a group: filtered by state, in the service's order or grouped
// under headers; quick add and the add list item sheet; delete completed items, delete the list
// with an undo toast, and the list's comments. Closes itself when the group or the list goes.
#ifndef PAVUI_GROUPLISTITEMSPAGE_H
#define PAVUI_GROUPLISTITEMSPAGE_H

#include "pav/GroupList.h"
#include "pav/GroupListsManager.h"
#include "pavui/PageContext.h"
#include "pavui/groups/GroupActivity.h"
#include "pavui/groups/GroupListDeleteCallback.h"
#include "pavui/groups/GroupListItemCounts.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariantList>
#include "pavui/SmartTextArea.h"
#include "platform/rillwork/Page.h"

#include <memory>

namespace pav {
class GlobalsManager;
class GroupManager;
}  // namespace pav
namespace wm::rillwork {
class ListView;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class GroupAddListItemSheet;
class SmartTextArea;

class GroupListItemsPage : public GroupActivity {
    Q_OBJECT
public:
    GroupListItemsPage(const PageContext& context, pav::GroupListsManager::ListView::Handle groupLists,
                       QString groupUri, pav::GroupList list, GroupListDeleteCallback deleteCallback,
                       bool toastOnRemoval);
    ~GroupListItemsPage() override;

    wm::rillwork::Page* page() override { return m_page; }
    QString title() const override;
    const pav::GroupList& list() const { return m_list; }
    GroupAddListItemSheet* itemSheet() const { return m_itemSheet.data(); }

protected:
    void handleGroupDeleted() override;

private slots:
    void addClicked();
    void addEmptyClicked();
    void commentsClicked();
    void deleteListClicked();
    void deleteCompletedItemsClicked();
    void showItemDetails(QVariantList indexPath);
    void setListDataModel(int selectedIndex);
    void setListDataModel();
    void onAddListItemClosed();

private:
    // Why the Show option of that mode lists none of the items.
    static QString prv_noneShownText(int mode);
    void updateView();
    void checkListDeleted();
    template <class T>
    T* prv_child(const char* name) const;

    QPointer<wm::rillwork::Page> m_page;
    QSharedPointer<AllServices> m_services;
    QSharedPointer<pav::GroupManager> m_groupManager;
    pav::GroupListsManager::ItemList::Handle m_items;
    int m_filter = 2;
    std::unique_ptr<GroupListItemCounts> m_counts;
    pav::GroupListsManager::ListView::Handle m_groupLists;
    pav::GroupList m_list;
    GroupListDeleteCallback m_deleteCallback;
    QSharedPointer<pav::GlobalsManager> m_globalsManager;
    QSharedPointer<GroupAddListItemSheet> m_itemSheet;
    bool m_deletingList = false;
    QPointer<SmartTextArea> m_input;
};

}  // namespace pavui

#endif
