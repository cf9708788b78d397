// The invitations tab: the user's profile banner over one list that shows the received invitations
// (contact, application download and group invitations), the sent ones (contact and group) or the
// phone-book contacts worth inviting, switched by a segmented control. Publishes "numReceived",
// "numSent" and "numRecommended" to its document and opens the screen of a tapped entry. Built on
// the tab's first activation. UI thread only.
#ifndef PAVUI_INVITATIONSPAGE_H
#define PAVUI_INVITATIONSPAGE_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupInvitationManager.h"
#include "pav/PendingContact.h"
#include "pav/SocialPlatformManager.h"
#include "pavui/NavigationTab.h"
#include "pavui/ProfileBanner.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariantList>

namespace wm::rillwork {
class DataModel;
class ListView;
class Page;
class SegmentedControl;
}  // namespace wm::rillwork

namespace pavui {

class ProfileBanner;

class InvitationsPage : public NavigationTab {
    Q_OBJECT
public:
    InvitationsPage(QSharedPointer<AllServices> services, SpActivityContext activityContext);
    ~InvitationsPage() override;

    // Builds everything on the first call; later calls only resume the banner.
    void activate();
    void deactivate();

    // Null until the first activation.
    wm::rillwork::Page* page() const { return m_page; }
    ProfileBanner* profileBanner() const;
    wm::rillwork::ListView* listView() const { return m_listView; }
    // The model behind the list for the selected view; null before the first view.
    wm::rillwork::DataModel* currentDataModel() const { return m_currentDataModel; }

signals:
    void profileBannerTapped(SpNavigationContext navContext);

public slots:
    void triggered(QVariantList list);
    void handleInviteActionClicked();
    void initControls();
    void handleProfileBannerTapped();
    void selectedIndexChanged(int selectedIndex);
    void handleTopPageVisibilityChanged(bool visible);

private:
    using PendingContacts = iface::ObservableList<pav::PendingContact, iface::ObservableListImpl<pav::PendingContact>>;

    int prv_selectedView() const;
    void prv_setView(wm::rillwork::DataModel* model);
    void prv_triggeredReceived(const QString& type, const QVariant& item);
    void prv_triggeredSent(const QString& type, const QVariant& item);
    void prv_triggeredRecommended(const QVariant& item);

    QPointer<wm::rillwork::Page> m_page;
    QPointer<ProfileBanner> m_profileBanner;
    QPointer<wm::rillwork::ListView> m_listView;
    QPointer<wm::rillwork::DataModel> m_currentDataModel;
    // What the counts read, held for the tab's life once built.
    PendingContacts m_receivedContacts;
    PendingContacts m_sentContacts;
    pav::SocialPlatformManager::DownloadInvitations::Handle m_downloads;
    pav::GroupInvitationManager::ReceivedList::Handle m_receivedGroups;
    pav::GroupInvitationManager::SentList::Handle m_sentGroups;
};

}  // namespace pavui

#endif
