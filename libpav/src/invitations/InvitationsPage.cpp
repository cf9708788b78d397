#include "pavui/invitations/InvitationsPage.h"

#include "iface/ObservableMonitor.h"
#include "pav/GroupManager.h"
#include "pav/InvitationDeletion.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/RequestManager.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/ProfileBanner.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "pavui/invitations/ComposeInvite.h"
#include "pavui/invitations/GroupInvitationReceivedActivity.h"
#include "pavui/invitations/InvitationListItemProvider.h"
#include "pavui/invitations/ReceivedRequestActivity.h"
#include "pavui/invitations/RecommendedList.h"
#include "pavui/invitations/SentRequestActivity.h"
#include "pavui/invitations/TpaInvitationReceivePage.h"
#include "pavui/invitations/ViewSentGroupInvitationActivity.h"
#include "pavui/invitations/invitationLists.h"
#include "pavui/invitations/recommendedContacts.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"

namespace pavui {
namespace {

enum View { Received = 0, Sent = 1, Recommended = 2 };

template <class T>
bool isType(const QString& type) {
    return type == QLatin1String(variantTypeName<T>());
}

}  // namespace

InvitationsPage::InvitationsPage(QSharedPointer<AllServices> services, SpActivityContext activityContext)
    : NavigationTab(std::move(services), std::move(activityContext)) {
    setImageSource(QUrl(QStringLiteral("asset:///images/MainScreen/NavigationBar/invites.png")));
    iface::ObservableMonitor::create(
        [this] {
            setTitle(tr("Invites"));
            LocaleManager::trackLocale();
        },
        this, QString(), false)
        ->evaluate();
}

InvitationsPage::~InvitationsPage() {
    if (m_listView) m_listView->setDataModel(nullptr);
    delete m_currentDataModel.data();
    // The page and its rows go while the lists they read are still here.
    if (m_page) {
        if (wm::rillwork::NavigationPane* pane = m_navigationContext->navigationPane()) pane->remove(m_page);
        delete m_page.data();
    }
}

void InvitationsPage::activate() {
    if (m_page) {
        handleTopPageVisibilityChanged(true);
        return;
    }
    m_page = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///InvitationsPage.qml"));
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "InvitationsPage: the page document did not load";
        return;
    }
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    m_receivedContacts = pav->requestManager()->pendingContacts(pav::RequestManager::Received);
    m_sentContacts = pav->requestManager()->pendingContacts(pav::RequestManager::Sent);
    m_downloads = pav->socialPlatformManager()->tpaDownloadInvitations();
    m_receivedGroups = pav->groupManager()->groupInvitationManager()->receivedInvitations();
    m_sentGroups = pav->groupManager()->groupInvitationManager()->sentInvitations();
    m_listView = m_page->findChild<wm::rillwork::ListView*>(QStringLiteral("listView"));

    m_profileBanner = new ProfileBanner(m_services, m_navigationContext, m_activityContext, QString(), true);
    connect(m_profileBanner, &ProfileBanner::profileBannerTapped, this, &InvitationsPage::handleProfileBannerTapped);
    if (auto* edit = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("editShortcut")))
        connect(edit, &wm::rillwork::AbstractActionItem::triggered, this, &InvitationsPage::handleProfileBannerTapped);
    if (auto* stack = m_page->findChild<wm::rillwork::Container*>(QStringLiteral("stackContainer")))
        stack->insert(0, m_profileBanner);
    else
        m_profileBanner->setParent(m_page);

    if (auto* invite = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("inviteAction")))
        connect(invite, &wm::rillwork::AbstractActionItem::triggered, this,
                &InvitationsPage::handleInviteActionClicked);
    if (auto* toggle = m_page->findChild<wm::rillwork::SegmentedControl*>(QStringLiteral("toggleView")))
        connect(toggle, &wm::rillwork::SegmentedControl::selectedIndexChanged, this,
                &InvitationsPage::selectedIndexChanged);

    iface::ObservableMonitor::create([this] { initControls(); }, this, QString(), false)->evaluate();
    selectedIndexChanged(Received);

    if (wm::rillwork::NavigationPane* pane = m_navigationContext->navigationPane()) {
        setContent(pane);
        pane->insert(pane->count() + 1, m_page);
    }
    connect(m_navigationContext.data(), &NavigationContext::topPageVisibilityChanged, this,
            &InvitationsPage::handleTopPageVisibilityChanged);
    if (m_listView) {
        m_listView->setListItemProvider(new InvitationListItemProvider(m_services, m_activityContext));
        connect(m_listView, &wm::rillwork::ListView::triggered, this, &InvitationsPage::triggered);
    }
}

ProfileBanner* InvitationsPage::profileBanner() const { return m_profileBanner; }

void InvitationsPage::deactivate() { handleTopPageVisibilityChanged(false); }

void InvitationsPage::handleTopPageVisibilityChanged(bool visible) {
    if (!m_profileBanner) return;
    if (visible)
        m_profileBanner->startAvatarAnimation(true);
    else
        m_profileBanner->stopAvatarAnimation(true);
}

void InvitationsPage::initControls() {
    if (!m_page) return;
    // Read through the observable views so that every change runs this again.
    const int downloads = iface::ObservableList<pav::TpaDownloadInvitation>(m_downloads.data()).size();
    const int receivedGroups = iface::ObservableList<pav::PendingGroupInvitation>(m_receivedGroups.data()).size();
    const int sentGroups = iface::ObservableList<pav::SentPendingGroupInvitation>(m_sentGroups.data()).size();
    m_page->setProperty("numReceived", downloads + m_receivedContacts.size() + receivedGroups);
    m_page->setProperty("numSent", m_sentContacts.size() + sentGroups);
}

int InvitationsPage::prv_selectedView() const {
    auto* toggle = m_page ? m_page->findChild<wm::rillwork::SegmentedControl*>(QStringLiteral("toggleView")) : nullptr;
    return toggle ? toggle->selectedIndex() : Received;
}

void InvitationsPage::selectedIndexChanged(int selectedIndex) {
    if (!m_page) return;
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const QSharedPointer<pav::RequestManager> requests = pav->requestManager();
    wm::rillwork::DataModel* model = nullptr;
    switch (selectedIndex) {
    case Received:
        model = receivedInvitationsModel(requests->pendingContacts(pav::RequestManager::Received),
                                         iface::ObservableList<pav::TpaDownloadInvitation>(m_downloads.data()),
                                         iface::ObservableList<pav::PendingGroupInvitation>(m_receivedGroups.data()));
        break;
    case Sent:
        model = sentInvitationsModel(requests->pendingContacts(pav::RequestManager::Sent),
                                     iface::ObservableList<pav::SentPendingGroupInvitation>(m_sentGroups.data()));
        break;
    case Recommended: {
        const DeviceContacts shown = recommendedContacts(RecommendedList::create(), recommendFacts(m_services));
        m_page->setProperty("numRecommended", shown.size());
        const QPointer<wm::rillwork::Page> page = m_page;
        model = recommendedContactsModel(shown, [page](int count) {
            if (page) page->setProperty("numRecommended", count);
        });
        break;
    }
    default: return;
    }
    prv_setView(model);
}

void InvitationsPage::prv_setView(wm::rillwork::DataModel* model) {
    wm::rillwork::DataModel* previous = m_currentDataModel;
    m_currentDataModel = model;
    if (m_listView)
        m_listView->setDataModel(model);
    else
        model->setParent(this);
    delete previous;
}

void InvitationsPage::triggered(QVariantList list) {
    PAV_USER_EVENT("triggered");
    wm::rillwork::DataModel* model = m_listView ? m_listView->dataModel() : nullptr;
    if (model) {
        const QString type = model->itemType(list);
        const QVariant item = model->data(list);
        switch (prv_selectedView()) {
        case Received: prv_triggeredReceived(type, item); break;
        case Sent: prv_triggeredSent(type, item); break;
        case Recommended: prv_triggeredRecommended(item); break;
        default: break;
        }
    }
    if (m_listView) m_listView->clearSelection();
}

void InvitationsPage::prv_triggeredReceived(const QString& type, const QVariant& item) {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    if (isType<pav::PendingContact>(type)) {
        const pav::PendingContact invitation = item.value<pav::PendingContact>();
        if (!invitation.read()) pav->requestManager()->markRead(invitation.id());
        if (invitation.status() == pav::PendingContactStatus::BadPassword) {
            m_activityContext->showSystemToast(tr("Security answer was incorrect. Invitation canceled."), QUrl());
            pav->requestManager()->deleteInvitation({invitation.id(), false, false});
            return;
        }
        m_navigationContext->push(new ReceivedRequestActivity(
                                      PageContext{m_navigationContext, m_activityContext, m_services}, invitation.id()),
                                  true);
    } else if (isType<pav::PendingGroupInvitation>(type)) {
        m_navigationContext->push(
            new GroupInvitationReceivedActivity(PageContext{m_navigationContext, m_activityContext, m_services},
                                                item.value<pav::PendingGroupInvitation>()),
            true);
    } else if (isType<pav::TpaDownloadInvitation>(type)) {
        const pav::TpaDownloadInvitation invitation = item.value<pav::TpaDownloadInvitation>();
        if (!invitation.read()) pav->socialPlatformManager()->markTpaDownloadInvitationRead(invitation.id());
        m_navigationContext->push(
            new TpaInvitationReceivePage(PageContext{m_navigationContext, m_activityContext, m_services}, invitation),
            true);
    }
}

void InvitationsPage::prv_triggeredSent(const QString& type, const QVariant& item) {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    if (isType<pav::PendingContact>(type)) {
        m_navigationContext->push(
            new SentRequestActivity(m_navigationContext, m_activityContext, pav->contactManager(),
                                    pav->requestManager(), m_services->uiServices()->timestampManager(),
                                    item.value<pav::PendingContact>()),
            true);
    } else if (isType<pav::SentPendingGroupInvitation>(type)) {
        m_navigationContext->push(
            new ViewSentGroupInvitationActivity(PageContext{m_navigationContext, m_activityContext, m_services},
                                                item.value<pav::SentPendingGroupInvitation>()),
            true);
    }
}

void InvitationsPage::prv_triggeredRecommended(const QVariant& item) {
    if (!item.canConvert<wm::pim::contacts::Contact>()) return;
    const auto contact = item.value<wm::pim::contacts::Contact>();
    auto* sheet = new ComposeInvite(m_services, m_activityContext, {}, pimContactPin(contact), contact.displayName());
    sheet->setSent();
}

void InvitationsPage::handleInviteActionClicked() {
    PAV_USER_EVENT("inviteActionClicked");
    auto* sheet = new ComposeInvite(m_services, m_activityContext, {}, QString(), QString());
    sheet->setSent();
}

void InvitationsPage::handleProfileBannerTapped() {
    PAV_USER_EVENT("profileBannerTapped");
    emit profileBannerTapped(m_navigationContext);
}

}  // namespace pavui
