// The Updates tab: the recent updates of contacts, the groups' timeline entries and the posts of
// followed channels in one feed, newest first, filtered by a drop-down (all, contacts, groups,
// channels or a contact category), a contact's close now-playing updates folded into one row.
// Taps open the chat, the channel post or what a group update is about. Built on the tab's first
// activation. UI thread only.
#ifndef PAVUI_RECENTUPDATESPAGE_H
#define PAVUI_RECENTUPDATESPAGE_H

#include "iface/ObservableListImpl.h"
#include "pav/GroupEventsManager.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupPicturesManager.h"
#include "pav/PendingContact.h"
#include "pavui/DropDownDataModelAdapter.h"
#include "pavui/FeedPageOpeners.h"
#include "pavui/NavigationTab.h"
#include "pavui/ProfileBanner.h"
#include "pavui/ProfileViewCallbacks.h"
#include "pavui/UpdatesElement.h"
#include "pavui/contacts/SectionDataModel.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariantList>

#include <memory>

namespace iface {
class ObservableMonitor;
}
namespace pav {
class GroupTimelineUpdateElement;
}
namespace wm::rillwork {
class DropDown;
class ListItemTypeMapper;
class ListScrollStateHandler;
class ListView;
class Page;
class Sheet;
}  // namespace wm::rillwork

namespace pavui {

class DropDownDataModelAdapter;
class ProfileBanner;
class RecentUpdatesFeed;
class UpdatesFilterList;

class RecentUpdatesPage : public NavigationTab {
    Q_OBJECT
public:
    using Model = SectionDataModel<UpdatesElement>;

    RecentUpdatesPage(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                      QSharedPointer<ProfileViewCallbacks> callbacks);
    ~RecentUpdatesPage() override;

    virtual QString tabTitle() const;

    // Builds everything on the first call; later calls only resume the banner.
    void activate();
    void deactivate();

    QSharedPointer<AllServices> services() const { return m_services; }
    SpActivityContext activityContext() const { return m_activityContext; }
    QSharedPointer<ProfileViewCallbacks> callbacks() const { return m_callbacks; }
    const FeedPageOpeners& pageOpeners() const { return m_openers; }
    void setPageOpeners(FeedPageOpeners openers) { m_openers = std::move(openers); }

    // Null until the first activation.
    wm::rillwork::Page* page() const { return m_page; }
    wm::rillwork::ListView* listView() const { return m_listView; }
    ProfileBanner* profileBanner() const;
    Model* model() const { return m_model; }
    wm::rillwork::Sheet* inviteSheet() const { return m_inviteSheet.data(); }
    // The kind of a row's first element, or of a folded element.
    QString rowType(const QVariantList& indexPath) const;

signals:
    void profileBannerTapped(SpNavigationContext navContext);

public slots:
    void onAtBeginningChanged(bool atBeginning);
    void handleContactTriggered(QVariantList indexPath);
    void handleInviteActionClicked();
    void handleInviteSheetClosed();
    void handleFilter(int index);
    void handleProfileBannerTapped();
    void handleTopPageVisibilityChanged(bool visible);

private:
    using PendingContacts = iface::ObservableList<pav::PendingContact, iface::ObservableListImpl<pav::PendingContact>>;

    void prv_setModel(Model* model);
    void prv_updateEmptyState();
    void prv_openChat(const QString& userUri);
    void prv_openGroupUpdate(const pav::GroupTimelineUpdateElement& update, const QString& groupUri);
    bool prv_openMember(const QString& contactUri);
    void prv_openInviteSheet(const QString& pin, const QString& name);
    bool prv_openPicture(const pav::GroupPicturesManager::PictureView::Handle& pictures, const QString& groupUri,
                         const QString& pictureUri);
    bool prv_openList(const pav::GroupListsManager::ListView::Handle& lists, const QString& groupUri,
                      const QString& listUri, bool openComments);
    bool prv_openEvent(const pav::GroupEventsManager::EventList::Handle& events, const QString& eventUri);
    void prv_toast(const QString& text);

    QSharedPointer<ProfileViewCallbacks> m_callbacks;
    FeedPageOpeners m_openers;
    std::unique_ptr<RecentUpdatesFeed> m_feed;
    QPointer<wm::rillwork::Page> m_page;
    QPointer<wm::rillwork::ListView> m_listView;
    QString m_groupSelfUri;
    QSharedPointer<wm::rillwork::Sheet> m_inviteSheet;
    QPointer<wm::rillwork::ListScrollStateHandler> m_scrollStateHandler;
    PendingContacts m_invitations;
    std::unique_ptr<UpdatesFilterList> m_filters;
    QPointer<DropDownDataModelAdapter> m_dropDownAdapter;
    QPointer<ProfileBanner> m_profileBanner;
    QPointer<Model> m_model;
    std::unique_ptr<wm::rillwork::ListItemTypeMapper> m_typeMapper;
    QPointer<iface::ObservableMonitor> m_emptyStateMonitor;
};

}  // namespace pavui

#endif
