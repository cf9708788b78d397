#include "pavui/groups/ConfirmGroupDeleteDialog.h"

#include "iface/FilteredList.h"
#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/groups/GroupContactPickerLayer.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"

#include <utility>

namespace pavui {

namespace {
template <class T>
T* childOf(QObject* root, const char* name) {
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

pav::GroupContactManager::MemberContacts byAdmin(const pav::GroupContactManager::MemberContacts& members, bool admin) {
    return iface::filter(members, [admin](const pav::GroupMemberContact& m) { return m.member().isAdmin() == admin; });
}
}  // namespace

ConfirmGroupDeleteDialog::ConfirmGroupDeleteDialog(QSharedPointer<AllServices> services, QString groupUri,
                                                   QObject* parent)
    : ConfirmGroupDeleteDialog(services ? services->groupManager() : QSharedPointer<pav::GroupManager>(),
                               std::move(groupUri), parent) {
    m_services = std::move(services);
}

ConfirmGroupDeleteDialog::ConfirmGroupDeleteDialog(QSharedPointer<pav::GroupManager> groupManager, QString groupUri,
                                                   QObject* parent)
    : QObject(parent),
      m_groupManager(std::move(groupManager)),
      m_groupUri(std::move(groupUri)),
      m_dialog(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Dialog>(
          QStringLiteral("asset:///ConfirmGroupDeleteDialog.qml"), this)) {
    if (!m_dialog || !m_groupManager) return;
    const QSharedPointer<pav::GroupContactManager> contacts = m_groupManager->groupContactManager();
    m_memberList = contacts->groupMembers(m_groupUri);
    m_members = contacts->memberContacts(m_groupUri);
    m_administrators = byAdmin(m_members, true);
    m_otherMembers = byAdmin(m_members, false);
    if (auto* action = childOf<wm::rillwork::Button>(m_dialog, "actionButton"))
        connect(action, &wm::rillwork::Button::clicked, this, &ConfirmGroupDeleteDialog::onDelete);
    connect(m_dialog.data(), &wm::rillwork::Dialog::closed, this, &ConfirmGroupDeleteDialog::closed);
    new iface::ObservableMonitor([this] { prv_updateTitle(); }, this);
    // Whether leaving deletes the group depends on who else is in it: the question shows once the
    // members are known, the same wherever it was asked from, and never changes under the finger.
    if (!prv_openOnceKnown()) new iface::RunUntilTrue([this] { return prv_openOnceKnown(); }, this);
}

bool ConfirmGroupDeleteDialog::prv_openOnceKnown() {
    if (!m_dialog || m_answered) return true;
    if (m_memberList->isLoading()) return false;
    prv_updateTitle();
    m_dialog->open();
    return true;
}

ConfirmGroupDeleteDialog::~ConfirmGroupDeleteDialog() {
    // The opener drops the dialog from its closed slot: no second call.
    if (m_dialog) m_dialog->disconnect();
}

void ConfirmGroupDeleteDialog::prv_updateTitle() {
    if (!m_dialog) return;
    if (auto* title = childOf<wm::rillwork::Label>(m_dialog, "dialogTitle")) {
        title->setTextFormat(wm::rillwork::TextFormat::Plain);
        title->setText(tr("Leave %1").arg(m_groupManager->group(m_groupUri).name()));
    }
    if (m_members.size() != 1) return;
    if (auto* label = childOf<wm::rillwork::Label>(m_dialog, "lastMemberLabel")) label->setVisible(true);
    if (auto* option = childOf<wm::rillwork::Container>(m_dialog, "deleteGroupOption")) option->setVisible(false);
    m_dialog->setProperty("actionLabel", tr("Delete Group"));
    if (auto* check = childOf<wm::rillwork::ImageToggleButton>(m_dialog, "deleteCheckBox")) check->setChecked(true);
}

bool ConfirmGroupDeleteDialog::prv_deleteChecked() const {
    auto* check = childOf<wm::rillwork::ImageToggleButton>(m_dialog, "deleteCheckBox");
    return check && check->isChecked();
}

void ConfirmGroupDeleteDialog::onDelete() {
    PAV_USER_EVENT("onDelete");
    if (m_answered || !m_groupManager) return;
    m_answered = true;
    if (prv_deleteChecked()) return prv_delete();
    new iface::RunUntilTrue([this] { return prv_leave(); }, this);
}

bool ConfirmGroupDeleteDialog::prv_leave() {
    if (m_memberList->isLoading()) return false;
    // An answer given while the list loaded: the dialog as it reads now decides.
    prv_updateTitle();
    if (prv_deleteChecked()) {
        prv_delete();
        return true;
    }
    if (m_administrators.size() != 1) {
        m_groupManager->leaveGroup(m_groupUri);
        emit groupDeleted(false);
        prv_close();
        return true;
    }
    if (m_otherMembers.size() == 1) {
        handleAdminsToAdd(QStringList{m_otherMembers->at(0).member().uri()});
        return true;
    }
    m_contactPicker.reset(
        new GroupContactPickerLayer(m_services, tr("Select New Admin"), tr("Cancel"), tr("OK"), m_otherMembers),
        &QObject::deleteLater);
    connect(m_contactPicker.data(), &GroupContactPickerLayer::contactsSelected, this,
            &ConfirmGroupDeleteDialog::handleAdminsToAdd);
    connect(m_contactPicker.data(), &GroupContactPickerLayer::closed, this,
            &ConfirmGroupDeleteDialog::handleContactPickerClosed);
    return true;
}

void ConfirmGroupDeleteDialog::prv_delete() {
    m_groupManager->deleteGroup(m_groupUri);
    emit groupDeleted(true);
    prv_close();
}

void ConfirmGroupDeleteDialog::handleAdminsToAdd(QStringList list) {
    PAV_USER_EVENT("adding admins");
    for (const QString& contactUri : list) m_groupManager->addAdmin(m_groupUri, contactUri);
    m_groupManager->leaveGroup(m_groupUri);
    emit groupDeleted(prv_deleteChecked());
    prv_close();
}

void ConfirmGroupDeleteDialog::handleContactPickerClosed() {
    PAV_USER_EVENT("contactPickerClosed");
    m_contactPicker.reset();
    prv_close();
}

void ConfirmGroupDeleteDialog::closeAll() {
    if (m_contactPicker) m_contactPicker->close();
    prv_close();
}

void ConfirmGroupDeleteDialog::prv_close() {
    if (m_dialog && m_dialog->isOpened()) m_dialog->close();
}

}  // namespace pavui
