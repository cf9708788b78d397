// A group's settings: its chats in the device's message list, invitations by members who are not
// administrators, and the administration section. An administrator sees the number of
// administrators with their list and creates or changes the administration password; a member sees
// how to become an administrator (by the password when the group has one). A toggle sends a change
// only when it differs from the group's record.
#ifndef PAVUI_GROUPSETTINGSPANE_H
#define PAVUI_GROUPSETTINGSPANE_H

#include "pav/Group.h"
#include "pav/GroupContactManager.h"
#include "pavui/PageContext.h"
#include "pavui/groups/GroupActivity.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class Dialog;
class Page;
class TouchEvent;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class GroupPasswordSheet;

class GroupSettingsPane : public GroupActivity {
    Q_OBJECT
public:
    GroupSettingsPane(const PageContext& context, QString groupUri);
    ~GroupSettingsPane() override;

    wm::rillwork::Page* page() override { return m_page; }
    GroupPasswordSheet* passwordSheet() const { return m_passwordSheet.data(); }
    wm::rillwork::Dialog* aboutDialog() const { return m_aboutDialog; }

    static bool isAdminMember(const pav::GroupMemberContact& member);

private slots:
    void aboutGroupAdminsClicked(wm::rillwork::TouchEvent* event);
    void adminPasswordButton_Clicked();
    void adminListButton_Clicked();
    void adminPasswordButton_NonAdmin_Clicked();
    void passwordEntered(bool isPasswordChange);
    void allowNonAdminCheckedChanged(bool isChecked);
    void messageListIntegrationCheckedChanged(bool isChecked);
    void onAboutClosed();

protected:
    void handleGroupDeleted() override {}

private:
    void prv_refreshSettings();
    QObject* prv_child(const char* name) const;

    QPointer<wm::rillwork::Page> m_page;
    QSharedPointer<pav::GroupManager> m_groupManager;
    QString m_groupUri;
    pav::Group m_group;
    QPointer<wm::rillwork::Dialog> m_aboutDialog;
    QSharedPointer<GroupPasswordSheet> m_passwordSheet;
    QSharedPointer<AllServices> m_services;
    pav::GroupContactManager::MemberContacts m_admins;
};

}  // namespace pavui

#endif
