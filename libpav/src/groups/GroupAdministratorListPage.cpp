#include "pavui/groups/GroupAdministratorListPage.h"

#include "iface/FilteredList.h"
#include "iface/ObserverFunctorAdapter.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/groups/GroupAdminListItemProvider.h"
#include "pavui/groups/GroupContactPickerLayer.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <utility>

namespace pavui {

namespace {
pav::GroupContactManager::MemberContacts byAdmin(const pav::GroupContactManager::MemberContacts& members, bool admin) {
    return iface::filter(members, [admin](const pav::GroupMemberContact& m) { return m.member().isAdmin() == admin; });
}
}  // namespace

GroupAdministratorListPage::GroupAdministratorListPage(const PageContext& context, QString groupUri)
    : GroupActivity(context.services ? context.services->groupManager() : QSharedPointer<pav::GroupManager>(), groupUri,
                    context.navigation, context.activity, false),
      m_groupUri(std::move(groupUri)),
      m_services(context.services) {
    if (!m_services) return;
    m_members = m_services->groupManager()->groupContactManager()->memberContacts(m_groupUri);
    m_administrators = byAdmin(m_members, true);
    m_otherMembers = byAdmin(m_members, false);
    // Only changes of the member list run the check: before it arrives nobody is an administrator.
    m_membershipObserver = new iface::ObserverFunctorAdapter([this] { prv_checkAdmin(); }, this);
    m_members->addObserver(m_membershipObserver);
    m_page = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///GroupAdministratorListPage.qml"));
    if (!m_page) return;
    if (auto* list = m_page->findChild<wm::rillwork::ListView*>(QStringLiteral("adminList"))) {
        list->setListItemProvider(new GroupAdminListItemProvider(m_services, m_groupUri, list));
        list->setDataModel(new pav::DataModelAdapter<pav::GroupMemberContact>(m_administrators, m_page));
    }
    if (auto* invite = m_page->findChild<wm::rillwork::ActionItem*>(QStringLiteral("inviteAction")))
        connect(invite, &wm::rillwork::ActionItem::triggered, this, &GroupAdministratorListPage::inviteClicked);
}

GroupAdministratorListPage::~GroupAdministratorListPage() {
    if (m_membershipObserver) m_members->removeObserver(m_membershipObserver);
    m_contactPicker.reset();
}

void GroupAdministratorListPage::prv_checkAdmin() {
    if (m_finishing) return;
    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    const QString self = groups->groupGlobalsManager()->selfUri();
    if (self.isEmpty()) return;
    if (groups->groupContactManager()->isMemberAdmin(self, m_groupUri)) return;
    m_finishing = true;
    prv_closePicker();
    finishWithToast(tr("You are no longer an administrator"), wm::system::SystemUiPosition::MiddleCenter, QString(),
                    {});
}

void GroupAdministratorListPage::prv_closePicker() {
    if (m_contactPicker) m_contactPicker->close();
}

void GroupAdministratorListPage::handleGroupDeleted() { prv_closePicker(); }

void GroupAdministratorListPage::inviteClicked() {
    PAV_USER_EVENT("inviteClicked");
    m_contactPicker.reset(
        new GroupContactPickerLayer(m_services, tr("Select Members"), tr("Cancel"), tr("Done"), m_otherMembers),
        &QObject::deleteLater);
    m_contactPicker->setEmptyText(tr("Every member of the group is an administrator already."));
    connect(m_contactPicker.data(), &GroupContactPickerLayer::contactsSelected, this,
            &GroupAdministratorListPage::handleAdminsToAdd);
    connect(m_contactPicker.data(), &GroupContactPickerLayer::closed, this,
            &GroupAdministratorListPage::handleContactPickerClosed);
}

void GroupAdministratorListPage::handleAdminsToAdd(QStringList contactUris) {
    for (const QString& uri : contactUris) m_services->groupManager()->addAdmin(m_groupUri, uri);
}

void GroupAdministratorListPage::handleContactPickerClosed() { m_contactPicker.reset(); }

}  // namespace pavui
