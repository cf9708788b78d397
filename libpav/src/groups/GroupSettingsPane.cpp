#include "pavui/groups/GroupSettingsPane.h"

#include "iface/FilteredList.h"
#include "iface/ObservableMonitor.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/groups/GroupAdministratorListPage.h"
#include "pavui/groups/GroupPasswordSheet.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QUrl>

#include <utility>

namespace pavui {

namespace {
void setVisible(QObject* control, bool visible) {
    if (auto* node = qobject_cast<wm::rillwork::Control*>(control)) node->setVisible(visible);
}
}  // namespace

GroupSettingsPane::GroupSettingsPane(const PageContext& context, QString groupUri)
    : GroupActivity(context.services ? context.services->groupManager() : QSharedPointer<pav::GroupManager>(), groupUri,
                    context.navigation, context.activity, false, true),
      m_groupManager(context.services ? context.services->groupManager() : QSharedPointer<pav::GroupManager>()),
      m_groupUri(std::move(groupUri)),
      m_services(context.services) {
    if (m_groupManager) m_group = m_groupManager->group(m_groupUri);
    m_page = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///GroupSettingsPane.qml"));
    if (m_groupManager)
        m_admins = iface::filter(m_groupManager->groupContactManager()->memberContacts(m_groupUri), &isAdminMember);
    if (!m_page) return;
    using wm::rillwork::AbstractToggleButton;
    using wm::rillwork::Button;
    using wm::rillwork::Label;
    if (auto* toggle = qobject_cast<AbstractToggleButton*>(prv_child("messageListIntegrationToggle")))
        connect(toggle, &AbstractToggleButton::checkedChanged, this,
                &GroupSettingsPane::messageListIntegrationCheckedChanged);
    if (auto* label = qobject_cast<Label*>(prv_child("learnAboutAdminLabel")))
        connect(label, &Label::touch, this, &GroupSettingsPane::aboutGroupAdminsClicked);
    if (auto* button = qobject_cast<Button*>(prv_child("adminListButton")))
        connect(button, &Button::clicked, this, &GroupSettingsPane::adminListButton_Clicked);
    if (auto* button = qobject_cast<Button*>(prv_child("adminPasswordButton")))
        connect(button, &Button::clicked, this, &GroupSettingsPane::adminPasswordButton_Clicked);
    if (auto* toggle = qobject_cast<AbstractToggleButton*>(prv_child("allowNonAdminToggle")))
        connect(toggle, &AbstractToggleButton::checkedChanged, this, &GroupSettingsPane::allowNonAdminCheckedChanged);
    if (auto* label = qobject_cast<Label*>(prv_child("learnAboutAdminLabel_NonAdmin")))
        connect(label, &Label::touch, this, &GroupSettingsPane::aboutGroupAdminsClicked);
    if (auto* button = qobject_cast<Button*>(prv_child("adminPasswordButton_NonAdmin")))
        connect(button, &Button::clicked, this, &GroupSettingsPane::adminPasswordButton_NonAdmin_Clicked);
    new iface::ObservableMonitor([this] { prv_refreshSettings(); }, this);
}

GroupSettingsPane::~GroupSettingsPane() = default;

bool GroupSettingsPane::isAdminMember(const pav::GroupMemberContact& member) { return member.member().isAdmin(); }

QObject* GroupSettingsPane::prv_child(const char* name) const {
    return m_page ? m_page->findChild<QObject*>(QLatin1String(name)) : nullptr;
}

void GroupSettingsPane::prv_refreshSettings() {
    if (!m_groupManager) return;
    m_group = m_groupManager->group(m_groupUri);
    LocaleManager::trackLocale();
    const bool hasPassword = m_group.canRequestAdminByPassword();
    if (m_groupManager->isAdmin(m_groupUri)) {
        setVisible(prv_child("groupAdminSettingsForNonAdminContainer"), false);
        if (auto* label = qobject_cast<wm::rillwork::Label*>(prv_child("AdminListLabel")))
            label->setText(tr("Administrators (%1)").arg(m_admins.size()));
        setVisible(prv_child("groupAdminSettingsContainer"), true);
    } else {
        setVisible(prv_child("groupAdminSettingsForNonAdminContainer"), true);
        setVisible(prv_child("groupAdminSettingsContainer"), false);
        setVisible(prv_child("howToGetAdminRightsLabel"), hasPassword);
        setVisible(prv_child("enterAdminPasswordContainer"), hasPassword);
        setVisible(prv_child("contactAdminForPrivileges"), !hasPassword);
    }
    if (auto* toggle = qobject_cast<wm::rillwork::AbstractToggleButton*>(prv_child("messageListIntegrationToggle")))
        toggle->setChecked(m_group.showThisGroupsChatMessagesInTheMessageApp());
    if (auto* toggle = qobject_cast<wm::rillwork::AbstractToggleButton*>(prv_child("allowNonAdminToggle")))
        toggle->setChecked(m_group.allowNonAdminToInvite());
    if (auto* button = qobject_cast<wm::rillwork::Button*>(prv_child("adminPasswordButton")))
        button->setText(hasPassword ? tr("Edit") : tr("Create"));
}

void GroupSettingsPane::messageListIntegrationCheckedChanged(bool isChecked) {
    if (!m_groupManager) return;
    m_group = m_groupManager->group(m_groupUri);
    // The refresh setting the toggle to the record's value sends nothing.
    if (m_group.uri().isEmpty() || m_group.showThisGroupsChatMessagesInTheMessageApp() == isChecked) return;
    pav::Group changed = m_group;
    m_groupManager->changeGroup(changed.setShowThisGroupsChatMessagesInTheMessageApp(isChecked));
}

void GroupSettingsPane::allowNonAdminCheckedChanged(bool isChecked) {
    if (!m_groupManager) return;
    m_group = m_groupManager->group(m_groupUri);
    if (m_group.uri().isEmpty() || m_group.allowNonAdminToInvite() == isChecked) return;
    pav::Group changed = m_group;
    m_groupManager->changeGroup(changed.setAllowNonAdminToInvite(isChecked));
}

void GroupSettingsPane::adminListButton_Clicked() {
    PAV_USER_EVENT("adminListButton_Clicked");
    if (!navigationContext()) return;
    navigationContext()->push(new GroupAdministratorListPage(pageContext(m_services), m_groupUri), true);
}

void GroupSettingsPane::adminPasswordButton_Clicked() {
    PAV_USER_EVENT("adminPasswordButton_Clicked");
    m_passwordSheet.reset(new GroupPasswordSheet(m_groupManager, activityContext(), m_groupUri, true));
    connect(m_passwordSheet.data(), &GroupPasswordSheet::passwordAccepted, this, &GroupSettingsPane::passwordEntered);
}

void GroupSettingsPane::adminPasswordButton_NonAdmin_Clicked() {
    PAV_USER_EVENT("adminPasswordButton_NonAdmin_Clicked");
    m_passwordSheet.reset(new GroupPasswordSheet(m_groupManager, activityContext(), m_groupUri, false));
}

void GroupSettingsPane::passwordEntered(bool isPasswordChange) {
    if (m_passwordSheet)
        disconnect(m_passwordSheet.data(), &GroupPasswordSheet::passwordAccepted, this,
                   &GroupSettingsPane::passwordEntered);
    auto* nonAdmin = qobject_cast<wm::rillwork::Control*>(prv_child("groupAdminSettingsForNonAdminContainer"));
    if (nonAdmin && nonAdmin->isVisible()) {
        nonAdmin->setVisible(false);
        setVisible(prv_child("groupAdminSettingsContainer"), true);
        return;
    }
    if (activityContext())
        activityContext()->showSystemToast(isPasswordChange ? tr("Password changed") : tr("Password saved"), QUrl(),
                                           wm::system::SystemUiPosition::MiddleCenter);
}

void GroupSettingsPane::aboutGroupAdminsClicked(wm::rillwork::TouchEvent* event) {
    if (!event || !event->isUp()) return;
    PAV_USER_EVENT("aboutGroupAdminsClicked");
    if (m_aboutDialog) return;
    m_aboutDialog = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Dialog>(
        QStringLiteral("asset:///GroupAboutAdminDialog.qml"), this);
    if (!m_aboutDialog) return;
    connect(m_aboutDialog, &wm::rillwork::Dialog::closed, this, &GroupSettingsPane::onAboutClosed);
    if (auto* close = m_aboutDialog->findChild<wm::rillwork::Button*>(QStringLiteral("closeButton")))
        connect(close, &wm::rillwork::Button::clicked, m_aboutDialog, &wm::rillwork::Dialog::close);
    m_aboutDialog->open();
}

void GroupSettingsPane::onAboutClosed() {
    if (m_aboutDialog) m_aboutDialog->deleteLater();
    m_aboutDialog = nullptr;
}

}  // namespace pavui
