// The shared lists of one group: a row per list with its name, its number of items and its
// updated marks. Opens a list's items page, starts a new list, and deletes a list with an undo
// toast (the list leaves the view at once; the service hears of it when the toast ends).
#ifndef PAVUI_GROUPLISTSPAGE_H
#define PAVUI_GROUPLISTSPAGE_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupList.h"
#include "pav/GroupListsManager.h"
#include "pavui/PageContext.h"
#include "pavui/groups/GroupActivity.h"
#include "pavui/groups/GroupListDeleteCallback.h"

#include "platform/system/SystemToast.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariantList>
#include "platform/rillwork/Page.h"

#include <functional>

namespace pav {
class GroupManager;
}
namespace wm::rillwork {
class Control;
class Page;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class GroupAddListSheet;

class GroupListsPage : public GroupActivity {
    Q_OBJECT
public:
    using BannerFactory = std::function<wm::rillwork::Control*(SpNavigationContext, QString)>;

    GroupListsPage(const PageContext& context, QString groupUri, BannerFactory bannerFactory);
    ~GroupListsPage() override;

    wm::rillwork::Page* page() override { return m_page; }
    QString title() const override;
    GroupAddListSheet* addListSheet() const { return m_addListSheet.data(); }
    const QString& pendingDeleteUri() const { return m_pendingDeleteUri; }

    // The delete with undo of that list.
    void deleteList(const pav::GroupList& list);
    // The guarded delete handed to the pages opened from here.
    GroupListDeleteCallback deleteCallback();
    QVariant numberOfItems(const pav::GroupList& list);

    Q_INVOKABLE void deleteListClicked();

protected:
    void handleGroupDeleted() override {}

private slots:
    void addClicked();
    void updateSelected(QVariantList indexPath);
    void handleListActivationChanged(QVariantList indexPath, bool selected);
    void handleGroupDeleteToastResult(wm::system::SystemUiResult::Type type);

private:
    void updateHeader();
    template <class T>
    T* prv_child(const char* name) const;

    QPointer<wm::rillwork::Page> m_page;
    QSharedPointer<AllServices> m_services;
    QSharedPointer<pav::GroupManager> m_groupManager;
    BannerFactory m_bannerFactory;
    pav::GroupListsManager::ListView::Handle m_lists;
    QMap<QString, pav::GroupListsManager::ItemList::Handle> m_itemListCache;
    pav::GroupList m_currentList;
    QSharedPointer<GroupAddListSheet> m_addListSheet;
    QString m_pendingDeleteUri;
};

}  // namespace pavui

#endif
