// The groups tab: below the own profile banner one grid, first the groups whose restore has not
// succeeded, then the user's groups, each part by name. A group opens its lobby; the actions
// create a group (within the service's limit), invite a contact and scan a group's "tuq:" code.
// Built on the first selection. UI thread only.
#ifndef PAVUI_GROUPSTABPAGE_H
#define PAVUI_GROUPSTABPAGE_H

#include "iface/ObservableListImpl.h"
#include "pavui/NavigationTab.h"
#include "pavui/ProfileBanner.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/groups/GroupsTabNavigation.h"
#include "pavui/groups/GroupsTabPageCallbacks.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>
#include <QtCore/QVariantList>

#include <memory>

namespace wm::rillwork {
class ListItemTypeMapper;
class ListView;
class Page;
class Sheet;
}  // namespace wm::rillwork

namespace pavui {

class ProfileBanner;
class ScanBarCodeSheet;

class GroupsTabPage : public NavigationTab {
    Q_OBJECT
public:
    GroupsTabPage(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                  QSharedPointer<GroupsTabNavigation> navigation);
    ~GroupsTabPage() override;

    // The first call builds the page; later ones resume the banner's animation.
    void tabSelected();
    void tabDeselected();

    // Null until the first selection.
    wm::rillwork::Page* page() const { return m_page; }
    wm::rillwork::ListView* listView() const { return m_listView; }
    ProfileBanner* profileBanner() const;
    wm::rillwork::Sheet* inviteSheet() const { return m_inviteSheet.data(); }
    ScanBarCodeSheet* scanSheet() const;
    const iface::ObservableList<QVariant>& gridList() const { return m_gridList; }
    int maxGroups() const { return m_maxGroups; }
    const QString& qrCookie() const { return m_qrCookie; }

    void restoreGroup(QVariantList indexPath);
    void deleteGroupRestore(QVariantList indexPath);

signals:
    void profileBannerTapped(SpNavigationContext navContext);

public slots:
    void groupSelected(QVariantList indexPath);
    void createGroupClicked();
    void handleInviteActionClicked();
    void handleInviteClosed();
    void handleProfileBannerTapped();
    void onBarcodeShown();
    void onBarCodeScanned(QString text);
    void onGroupBarcodeScannedResponse(QString cookie, QString status);
    void handleTopPageVisibilityChanged(bool visible);

private:
    void prv_build();
    void prv_updateListState();
    QVariant prv_element(const QVariantList& indexPath) const;
    void prv_toast(const QString& text, int position);

    QPointer<wm::rillwork::Page> m_page;
    QSharedPointer<wm::rillwork::Sheet> m_inviteSheet;
    int m_maxGroups = 0;
    QSharedPointer<GroupsTabNavigation> m_navigation;
    QString m_qrCookie;
    iface::ObservableList<QVariant> m_gridList;
    QPointer<ProfileBanner> m_banner;
    QPointer<wm::rillwork::ListView> m_listView;
    QPointer<ScanBarCodeSheet> m_scanSheet;
    std::unique_ptr<wm::rillwork::ListItemTypeMapper> m_typeMapper;
    bool m_qrConnected = false;
};

}  // namespace pavui

#endif
