#include "pavui/invitations/ReceivedRequestActivity.h"

#include "iface/ObservableMonitor.h"
#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/RequestManager.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/invitations/InvitationDialogs.h"
#include "pavui/invitations/categoryDropDown.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"

namespace pavui {
ReceivedRequestActivity::ReceivedRequestActivity(const PageContext& context, const QString& invitationId)
    : Activity(context.navigation, context.activity),
      m_services(context.services),
      m_invitationId(invitationId),
      m_page(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
          QStringLiteral("asset:///ReceivedRequest.qml"))),
      m_categories(CategoryUtil::sortedCategories(m_services, true)) {
    if (!m_page) return;
    if (auto* accept = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("acceptAction")))
        connect(accept, &wm::rillwork::AbstractActionItem::triggered, this, &ReceivedRequestActivity::onAccept);
    if (auto* ignore = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("ignoreAction")))
        connect(ignore, &wm::rillwork::AbstractActionItem::triggered, this, &ReceivedRequestActivity::showIgnoreSheet);
    iface::ObservableMonitor::create([this] { updateView(); }, this, QString(), false)->evaluate();
}

// A page never pushed goes with its activity.
ReceivedRequestActivity::~ReceivedRequestActivity() {
    if (m_page && !m_page->parent()) delete m_page.data();
}

wm::rillwork::DropDown* ReceivedRequestActivity::prv_categoryDropDown() const {
    return m_page ? m_page->findChild<wm::rillwork::DropDown*>(QStringLiteral("category")) : nullptr;
}

void ReceivedRequestActivity::updateView() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const QSharedPointer<pav::RequestManager> requests = pav->requestManager();
    if (requests->isLoading()) {
        PAV_LOG(pav::LogFilter::Info) << "waiting for invite list";
        return;
    }
    const pav::PendingContact invitation = requests->pendingContact(m_invitationId);
    if (invitation.id().isEmpty()) return;
    PAV_LOG(pav::LogFilter::Info) << "found invite \"" << m_invitationId << '"';
    if (!invitation.read()) requests->markRead(m_invitationId);
    m_userUri = invitation.userUri();
    m_page->setProperty("enableActions", true);

    const pav::Contact contact = pav->contactManager()->contact(m_userUri);
    m_page->setProperty("inviteeName", contact.name());
    m_page->setProperty("messageText", invitation.greeting());
    const QString pin = contact.pin().toUpper();
    // An inviter named by the PIN alone is not named twice.
    m_page->setProperty("inviteePin", pin.isEmpty() || contact.name().compare(pin, Qt::CaseInsensitive) == 0
                                          ? QString()
                                          : tr("PIN %1").arg(pin));
    m_page->setProperty("timestamp", m_services->uiServices()->timestampManager()->formatRelativeTime(
                                         qint64(invitation.timestamp()), 2));
    fillCategoryDropDown(m_categories, prv_categoryDropDown(), m_services);
    LocaleManager::trackLocale();
}

void ReceivedRequestActivity::onAccept() {
    PAV_USER_EVENT("accept");
    const int categoryId = CategoryUtil::selectedCategoryId(prv_categoryDropDown());
    const QSharedPointer<pav::RequestManager> requests = m_services->pavServices()->requestManager();
    const pav::PendingContact invitation = requests->pendingContact(m_invitationId);
    if (!invitation.securityQuestion().isEmpty()) {
        InvitationDialogs::showSecurityQuestionDialog(requests, m_invitationId,
                                                      {this, &ReceivedRequestActivity::onDialogClosed}, categoryId);
        return;
    }
    requests->acceptInvitation({m_invitationId, categoryId, QString()});
    if (const SpNavigationContext navigation = navigationContext()) navigation->performPop(this);
}

void ReceivedRequestActivity::showIgnoreSheet() {
    PAV_USER_EVENT("showIgnoreSheet");
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    InvitationDialogs::showIgnoreInvitationDialog(pav->contactManager(), pav->requestManager(), m_invitationId,
                                                  m_userUri, {this, &ReceivedRequestActivity::onDialogClosed});
}

void ReceivedRequestActivity::onDialogClosed() {
    PAV_USER_EVENT("dialogClosed");
    if (const SpNavigationContext navigation = navigationContext()) navigation->performPop(this);
}

}  // namespace pavui
