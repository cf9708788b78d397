#include "pavui/invitations/GroupInvitationReceivedActivity.h"

#include "iface/ObservableMonitor.h"
#include "pav/AvatarManager.h"
#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/UserUri.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/NavigationContext.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/invitations/InvitationDialogs.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"

namespace pavui {

namespace {

using namespace wm::rillwork;

}  // namespace

GroupInvitationReceivedActivity::GroupInvitationReceivedActivity(const PageContext& context,
                                                                 const QString& invitationId)
    : Activity(context.navigation, context.activity, true), m_services(context.services), m_invitationId(invitationId) {
    prv_init();
}

GroupInvitationReceivedActivity::GroupInvitationReceivedActivity(const PageContext& context,
                                                                 const pav::PendingGroupInvitation& invitation)
    : Activity(context.navigation, context.activity, true), m_invitation(invitation), m_services(context.services) {
    prv_init();
}

void GroupInvitationReceivedActivity::prv_init() {
    m_page = QmlDocumentMgr::instance()->createRootObject<Page>(QStringLiteral("asset:///ReceivedGroupInvitation.qml"));
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "ReceivedGroupInvitation.qml has no page";
        return;
    }
    if (auto* accept = m_page->findChild<AbstractActionItem*>(QStringLiteral("acceptAction")))
        connect(accept, &AbstractActionItem::triggered, this, &GroupInvitationReceivedActivity::acceptInvitation);
    if (auto* ignore = m_page->findChild<AbstractActionItem*>(QStringLiteral("ignoreAction")))
        connect(ignore, &AbstractActionItem::triggered, this, &GroupInvitationReceivedActivity::ignoreInvitation);
    iface::ObservableMonitor::create([this] { refresh(); }, this, QString(), true);
}

GroupInvitationReceivedActivity::~GroupInvitationReceivedActivity() {
    if (const QSharedPointer<pav::GroupInvitationManager> invitations = prv_invitations();
        invitations && !m_invitation.invitationId().isEmpty())
        invitations->clearSplatInvitation(m_invitation.invitationId());
    // A page never pushed goes with its activity.
    if (m_page && !m_page->parent()) delete m_page.data();
}

QSharedPointer<pav::GroupInvitationManager> GroupInvitationReceivedActivity::prv_invitations() const {
    if (!m_services || !m_services->pavServices()) return nullptr;
    return m_services->pavServices()->groupManager()->groupInvitationManager();
}

void GroupInvitationReceivedActivity::refresh() {
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!pav || !m_page) return;
    const QSharedPointer<pav::GroupManager> groups = pav->groupManager();
    const QSharedPointer<pav::GroupInvitationManager> invitations = groups->groupInvitationManager();
    if (invitations->isReceivedListPending()) {
        PAV_LOG(pav::LogFilter::Info) << "waiting for group invite list";
        return;
    }
    m_received = invitations->receivedInvitations();
    if (!m_invitationId.isEmpty()) {
        const QString key = m_invitationId.toLower();
        if (m_received->indexOfKey(key) >= 0) m_invitation = m_received->valueForKey(key);
    }
    m_maxGroups = groups->groupGlobalsManager()->maxGroupsAllowed();

    auto label = [this](const char* name) { return m_page->findChild<Label*>(QLatin1String(name)); };
    if (Label* message = label("invitationMessage"))
        message->setText(tr("%1 would like to invite you to the group called \"%2\".")
                             .arg(m_invitation.inviterDisplayName(), m_invitation.groupName()));

    const QString pin = pav::UserUri::pinFromUserUri(m_invitation.inviterUri());
    Label* name = label("invitorName");
    if (pin.isEmpty()) {
        if (name) name->setText(m_invitation.inviterDisplayName());
    } else {
        if (Label* pinLabel = label("invitorPin")) pinLabel->setText(tr("PIN %1").arg(pin));
        if (pin != m_ownerPin) {
            m_ownerPin = pin;
            m_owner = pav->contactManager()->userForPin(pin);
        }
        const QString userUri = m_owner.get().userUri();
        if (userUri.isEmpty()) {
            if (name) name->setText(m_invitation.inviterDisplayName());
        } else {
            const pav::Contact contact = pav->contactManager()->contact(userUri);
            if (name) name->setText(contact.name());
            auto* avatar = m_page->findChild<ImageView*>(QStringLiteral("avatar"));
            if (const pav::AvatarManager::ImagePtr image = pav->avatarManager()->getAvatar(contact.uri()))
                if (avatar) avatar->setImage(*image);
        }
    }

    if (auto* titleBar = m_page->findChild<TitleBar*>(QStringLiteral("titleBar")))
        titleBar->setTitle(tr("Invite to %1").arg(m_invitation.groupName()));
    if (Label* date = label("dateReceived"))
        date->setText(
            m_services->uiServices()->timestampManager()->formatRelativeTime(qint64(m_invitation.timestamp()), 2));

    auto* accept = m_page->findChild<AbstractActionItem*>(QStringLiteral("acceptAction"));
    auto* ignore = m_page->findChild<AbstractActionItem*>(QStringLiteral("ignoreAction"));
    Label* status = label("invitationStatus");
    auto show = [&](bool acceptOn, bool ignoreOn, const QString& text, bool visible) {
        if (accept) accept->setEnabled(acceptOn);
        if (ignore) ignore->setEnabled(ignoreOn);
        if (!status) return;
        status->setText(text);
        status->setVisible(visible);
    };
    const QString key = m_invitation.invitationId().toLower();
    const int index = key.isEmpty() ? -1 : m_received->indexOfKey(key);
    const QString state = index < 0 ? QString() : m_received->valueForKey(key).state();
    if (index < 0) {
        show(false, false, QString(), status && status->isVisible());
    } else if (state == QLatin1String("InvitationAcceptedWaitingForConfirmation")) {
        show(false, false, tr("Joining Group"), true);
    } else if (state == QLatin1String("InvitationAcceptedWaitingForPasswordVerification")) {
        show(false, false, tr("Verifying Answer"), true);
    } else if (state == QLatin1String("New")) {
        show(true, true, status ? status->text() : QString(), false);
    } else {
        m_denied = true;
        if (ignore) ignore->setTitle(tr("Delete"));
        QString text;
        if (state == QLatin1String("FailedToJoinTooManyMembers"))
            text = tr("Denied: This group is already full.");
        else if (state == QLatin1String("FailedToJoinNoInvitation"))
            text = tr("Denied: %1 deleted this invitation.").arg(m_invitation.inviterDisplayName());
        else
            text = tr("Denied: The answer to the security question was incorrect.");
        show(false, true, text, true);
    }
    LocaleManager::trackLocale();
}

void GroupInvitationReceivedActivity::acceptInvitation() {
    PAV_USER_EVENT("acceptInvitation");
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!pav) return;
    const QSharedPointer<pav::GroupManager> groups = pav->groupManager();
    // A limit of 0 is not known yet and refuses nothing.
    if (m_maxGroups <= 0 || groups->groups()->size() < m_maxGroups) {
        if (!m_invitation.securityQuestion().isEmpty()) {
            InvitationDialogs::showGroupSecurityQuestionDialog(
                groups->groupInvitationManager(), m_invitation,
                {this, &GroupInvitationReceivedActivity::onDialogClosed});
            return;
        }
        groups->groupInvitationManager()->respondToInvitation(m_invitation, QStringLiteral("Accept"), QString());
        prv_pop();
        return;
    }
    if (const SpActivityContext context = activityContext())
        context->showSystemToast(tr("Max number of groups reached"), QUrl(), wm::system::SystemUiPosition::MiddleCenter,
                                 QString(), {}, wm::system::SystemUiModality::Application);
    ignoreInvitation();
}

void GroupInvitationReceivedActivity::ignoreInvitation() {
    PAV_USER_EVENT("ignoreInvitation");
    const QSharedPointer<pav::GroupInvitationManager> invitations = prv_invitations();
    if (!invitations) return;
    if (m_denied) {
        invitations->removeInvitation(m_invitation.invitationId());
        prv_pop();
        return;
    }
    InvitationDialogs::showIgnoreGroupInvitationDialog(invitations, m_invitation,
                                                       {this, &GroupInvitationReceivedActivity::onDialogClosed});
}

void GroupInvitationReceivedActivity::onDialogClosed() {
    PAV_USER_EVENT("onDialogClosed");
    prv_pop();
}

void GroupInvitationReceivedActivity::prv_pop() {
    if (const SpNavigationContext navigation = navigationContext()) navigation->performPop(this);
}

}  // namespace pavui
