#include "pavui/invitations/ViewSentGroupInvitationActivity.h"

#include "iface/ObservableMonitor.h"
#include "pav/AvatarManager.h"
#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/UserUri.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/invitations/InvitationDialogs.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Page.h"

namespace pavui {
ViewSentGroupInvitationActivity::ViewSentGroupInvitationActivity(const PageContext& context,
                                                                 const pav::SentPendingGroupInvitation& invitation)
    : Activity(context.navigation, context.activity),
      m_page(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
          QStringLiteral("asset:///SentGroupInvitation.qml"))),
      m_invitation(invitation),
      m_services(context.services) {
    if (!m_page) return;
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    m_page->setProperty("groupName", pav->groupManager()->group(m_invitation.groupUri().toLower()).name());
    m_page->setProperty("declined", m_invitation.invitationRejectedByInvitee());
    if (auto* remove = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("deleteAction")))
        connect(remove, &wm::rillwork::AbstractActionItem::triggered, this,
                &ViewSentGroupInvitationActivity::handleDelete);
    if (pav::UserUri::isPinUri(m_invitation.invitee()))
        m_owner = pav->contactManager()->userForPin(pav::UserUri::pinFromUserUri(m_invitation.invitee()));
    iface::ObservableMonitor::create([this] { updateView(); }, this, QString(), false)->evaluate();
}

// A page never pushed goes with its activity.
ViewSentGroupInvitationActivity::~ViewSentGroupInvitationActivity() {
    if (m_page && !m_page->parent()) delete m_page.data();
}

void ViewSentGroupInvitationActivity::updateView() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const QString invitee = m_invitation.invitee();
    QString name;
    if (pav::UserUri::isPinUri(invitee)) {
        const QString pin = pav::UserUri::pinFromUserUri(invitee);
        const QString userUri = pav->contactManager()->userForPin(pin).get().userUri();
        const pav::Contact contact = pav->contactManager()->contact(userUri);
        if (contact.uri().isEmpty()) {
            PAV_LOG(pav::LogFilter::Warning) << "Unable get contact name for Tx Inv";
            name = pin;
        } else {
            name = contact.name();
            auto* avatar = m_page->findChild<wm::rillwork::ImageView*>(QStringLiteral("avatar"));
            if (const pav::AvatarManager::ImagePtr image = pav->avatarManager()->getAvatar(contact.uri()))
                if (avatar) avatar->setImage(*image);
        }
    } else {
        name = pav::UserUri::emailFromUri(invitee);
        if (name.isEmpty()) {
            PAV_LOG(pav::LogFilter::Warning) << "Invalid invite";
            name = invitee;
        }
    }
    const QString dateSent =
        m_services->uiServices()->timestampManager()->formatRelativeTime(m_invitation.timestamp(), 2);
    m_page->setProperty("contactName", name);
    m_page->setProperty("dateSent", dateSent);
}

void ViewSentGroupInvitationActivity::handleDelete() {
    PAV_USER_EVENT("delete");
    InvitationDialogs::showDeleteSentGroupInvitationDialog(m_services->pavServices()->groupManager(), activityContext(),
                                                           m_invitation.invitationId(),
                                                           {this, &ViewSentGroupInvitationActivity::onDeleteClosed});
}

void ViewSentGroupInvitationActivity::onDeleteClosed() {
    PAV_USER_EVENT("deleteClosed");
    if (const SpNavigationContext navigation = navigationContext()) navigation->performPop(this);
}

}  // namespace pavui
