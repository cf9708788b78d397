// The administrators of one group. An administrator adds members chosen in the group contact
// picker (only members who are not administrators are offered) and removes another member's
// rights from the row's menu. Once the user is no longer an administrator the page says so and
// closes.
#ifndef PAVUI_GROUPADMINISTRATORLISTPAGE_H
#define PAVUI_GROUPADMINISTRATORLISTPAGE_H

#include "pav/GroupContactManager.h"
#include "pavui/PageContext.h"
#include "pavui/groups/GroupActivity.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

namespace iface {
class ObserverFunctorAdapter;
}
namespace wm::rillwork {
class Page;
}

namespace pavui {

class AllServices;
class GroupContactPickerLayer;

class GroupAdministratorListPage : public GroupActivity {
    Q_OBJECT
public:
    GroupAdministratorListPage(const PageContext& context, QString groupUri);
    ~GroupAdministratorListPage() override;

    wm::rillwork::Page* page() override { return m_page; }
    GroupContactPickerLayer* contactPicker() const { return m_contactPicker.data(); }

public slots:
    void handleAdminsToAdd(QStringList contactUris);
    void inviteClicked();
    void handleContactPickerClosed();

protected:
    void handleGroupDeleted() override;

private:
    void prv_checkAdmin();
    void prv_closePicker();

    QPointer<wm::rillwork::Page> m_page;
    QString m_groupUri;
    pav::GroupContactManager::MemberContacts m_members;
    pav::GroupContactManager::MemberContacts m_administrators;
    pav::GroupContactManager::MemberContacts m_otherMembers;
    QSharedPointer<GroupContactPickerLayer> m_contactPicker;
    QSharedPointer<AllServices> m_services;
    iface::ObserverFunctorAdapter* m_membershipObserver = nullptr;
    bool m_finishing = false;
};

}  // namespace pavui

#endif
