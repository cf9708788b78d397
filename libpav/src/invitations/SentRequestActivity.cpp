#include "pavui/invitations/SentRequestActivity.h"

#include "iface/ObservableMonitor.h"
#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/Log.h"
#include "pav/RequestManager.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/invitations/InvitationDialogs.h"
#include "pavui/invitations/invitationLists.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Page.h"

namespace pavui {
SentRequestActivity::SentRequestActivity(SpNavigationContext navigationContext, SpActivityContext activityContext,
                                         QSharedPointer<pav::ContactManager> contacts,
                                         QSharedPointer<pav::RequestManager> requests,
                                         QSharedPointer<TimestampManager> timestamps,
                                         const pav::PendingContact& invitation)
    : Activity(std::move(navigationContext), std::move(activityContext)),
      m_contacts(std::move(contacts)),
      m_requests(std::move(requests)),
      m_timestamps(std::move(timestamps)),
      m_invitation(invitation),
      m_invitationId(invitation.id()),
      m_page(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
          QStringLiteral("asset:///SentRequestPage.qml"))) {
    if (!m_page) return;
    if (auto* cancel = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("cancel")))
        connect(cancel, &wm::rillwork::AbstractActionItem::triggered, this, &SentRequestActivity::showDeleteSheet);
    iface::ObservableMonitor::create([this] { updateView(); }, this, QString(), false)->evaluate();
}

// A page never pushed goes with its activity.
SentRequestActivity::~SentRequestActivity() {
    if (m_page && !m_page->parent()) delete m_page.data();
}

void SentRequestActivity::updateView() {
    // Until the list has come, the invitation given is the freshest.
    if (!m_requests->isLoading()) {
        const pav::PendingContact fresh = m_requests->pendingContact(m_invitationId);
        if (fresh != m_invitation) m_invitation = fresh;
    }
    const pav::Contact contact = m_contacts->contact(m_invitation.userUri());
    m_page->setProperty("sentTime", m_timestamps->formatRelativeTime(qint64(m_invitation.timestamp()), 2));
    m_page->setProperty("statusMessage", pendingContactStatusText(m_invitation));
    m_page->setProperty("message", m_invitation.greeting());
    m_page->setProperty("name", contact.name());
    m_page->setProperty("rejected", m_invitation.status() == pav::PendingContactStatus::Rejected);
    LocaleManager::trackLocale();
}

void SentRequestActivity::showDeleteSheet() {
    PAV_USER_EVENT("deleteSheet");
    if (m_invitation.status() != pav::PendingContactStatus::Rejected) {
        InvitationDialogs::showDeleteOutgoingPendingContactDialog(m_requests, activityContext(), m_invitationId,
                                                                  {this, &SentRequestActivity::onDeleteClosed});
        return;
    }
    m_requests->deleteInvitation({m_invitationId, false, false});
    if (const SpActivityContext context = activityContext()) context->showSystemToast(tr("Invitation deleted"), QUrl());
    if (const SpNavigationContext navigation = navigationContext()) navigation->performPop(this);
}

void SentRequestActivity::onDeleteClosed() {
    PAV_USER_EVENT("deleteClosed");
    if (const SpNavigationContext navigation = navigationContext()) navigation->performPop(this);
}

}  // namespace pavui
