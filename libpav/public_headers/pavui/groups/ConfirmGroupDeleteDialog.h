// The question an administrator answers when leaving a group: leave, or delete the group for
// everyone. Leaving never strands the group without an administrator: the only other member is
// promoted, or the user picks new administrators among the other members first. The choice is
// taken once the member list has arrived. groupDeleted tells the outcome once the requests went.
#ifndef PAVUI_CONFIRMGROUPDELETEDIALOG_H
#define PAVUI_CONFIRMGROUPDELETEDIALOG_H

#include "pav/GroupContactManager.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

namespace pav {
class GroupManager;
}
namespace wm::rillwork {
class Dialog;
}

namespace pavui {

class AllServices;
class GroupContactPickerLayer;

class ConfirmGroupDeleteDialog : public QObject {
    Q_OBJECT
public:
    // Opens the dialog once the group's members are known; its closing emits closed().
    ConfirmGroupDeleteDialog(QSharedPointer<AllServices> services, QString groupUri, QObject* parent = nullptr);
    // The same over the group manager alone.
    ConfirmGroupDeleteDialog(QSharedPointer<pav::GroupManager> groupManager, QString groupUri,
                             QObject* parent = nullptr);
    ~ConfirmGroupDeleteDialog() override;

    wm::rillwork::Dialog* dialog() const { return m_dialog; }
    GroupContactPickerLayer* contactPicker() const { return m_contactPicker.data(); }
    // The picker first, then the dialog.
    void closeAll();

signals:
    void groupDeleted(bool groupDeleted);
    void closed();

public slots:
    void onDelete();
    void handleAdminsToAdd(QStringList list);
    void handleContactPickerClosed();

private:
    void prv_updateTitle();
    // Opens the dialog once the member list has arrived; true when done (or answered already).
    bool prv_openOnceKnown();
    // False while the member list is still loading.
    bool prv_leave();
    bool prv_deleteChecked() const;
    void prv_delete();
    void prv_close();

    QSharedPointer<AllServices> m_services;
    QSharedPointer<pav::GroupManager> m_groupManager;
    QString m_groupUri;
    QPointer<wm::rillwork::Dialog> m_dialog;
    pav::GroupContactManager::MemberList::Handle m_memberList;
    pav::GroupContactManager::MemberContacts m_members;
    pav::GroupContactManager::MemberContacts m_administrators;
    pav::GroupContactManager::MemberContacts m_otherMembers;
    QSharedPointer<GroupContactPickerLayer> m_contactPicker;
    bool m_answered = false;
};

}  // namespace pavui

#endif
