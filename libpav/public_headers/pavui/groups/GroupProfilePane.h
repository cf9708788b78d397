// A group's profile: the group's banner, then one of three views (the description, the group's
// updates newest first, its members by name) chosen in "segments", and the group's barcode sheet.
// A tapped update opens what it is about once the groups service has sent it; a tapped member opens
// the user's own profile, the chat, the sent invitation or a new one. An administrator edits the
// description (sent when submitted or left, and only when changed) and the icon (from the banner).
#ifndef PAVUI_GROUPPROFILEPANE_H
#define PAVUI_GROUPPROFILEPANE_H

#include "pav/Group.h"
#include "pav/GroupEventsManager.h"
#include "pav/GroupListsManager.h"
#include "pav/RequestManager.h"
#include "pavui/PageContext.h"
#include "pavui/SmartTextField.h"
#include "pavui/groupProfileLists.h"
#include "pavui/groups/GroupActivity.h"
#include "pavui/groups/GroupMemberListItem.h"
#include "pavui/groups/GroupProfilePaneCallbacks.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <functional>
#include <memory>

namespace pav {
class GroupManager;
}
namespace wm::rillwork {
class ImageView;
class ListItemTypeMapper;
class Page;
class TouchEvent;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class SmartTextField;

class GroupProfilePane : public GroupActivity {
    Q_OBJECT
public:
    // The banner and conversationPage callbacks are required; openPictureComments is used when a
    // picture update is tapped.
    GroupProfilePane(const PageContext& context, QString groupUri, QSharedPointer<GroupProfilePaneCallbacks> callbacks);
    ~GroupProfilePane() override;

    wm::rillwork::Page* page() override { return m_page; }
    wm::rillwork::Sheet* barcodeSheet() const { return m_barcodeSheet; }
    wm::rillwork::Sheet* inviteSheet() const { return m_inviteSheet; }
    int segment() const { return m_segment; }
    GroupMembers members() const;
    iface::ObservableList<pav::GroupTimelineUpdateElement> updates() const;

    // What a member URI opens; true once it has acted (false while a lookup is outstanding).
    bool openMember(const QString& memberUri);
    // "Self" for the user's own row, else "Contact".
    QString memberItemType(const QVariant& data) const;

private slots:
    void displayBarcode(QString cookie, QString barCode);
    void memberSelected(QVariantList indexPath);
    void updateSelected(QVariantList indexPath);
    void segmentChanged(int selectedIndex);
    void iconSelected(QString key, bool& customIconSelected);
    void selectGroupIcon(wm::rillwork::TouchEvent* event);
    void handleInviteClosed();
    void onGroupDescriptionChanged(QString textContent);
    void onGroupDescriptionChanged();
    void onBarcodeShown();
    void onBarcodeHidden();

protected:
    void handleGroupDeleted() override;

private:
    template <class T>
    T* prv_child(const char* name) const;
    void prv_setUpMemberList();
    void prv_setUpUpdateList();
    void prv_refresh();
    void prv_deferred(std::function<bool()> opener);
    void prv_openPicture(const QString& pictureUri, const GroupPictures& sorted);
    bool prv_openList(const pav::GroupListsManager::ListView::Handle& lists, const QString& listUri, bool comments);
    bool prv_openEvent(const pav::GroupEventsManager::EventList::Handle& events, const QString& eventUri);
    void prv_openOwnProfile();
    void prv_toast(const QString& text);

    QPointer<wm::rillwork::Page> m_page;
    int m_segment = 2;
    QSharedPointer<GroupProfilePaneCallbacks> m_callbacks;
    QSharedPointer<pav::GroupManager> m_groupManager;
    QSharedPointer<AllServices> m_services;
    pav::Group m_group;
    QString m_iconKey;
    QPointer<wm::rillwork::ImageView> m_avatar;
    QPointer<wm::rillwork::Sheet> m_inviteSheet;
    QPointer<SmartTextField> m_description;
    bool m_customIcon = false;
    pav::RequestManager::PendingContacts m_pendingInvitations;
    QString m_cookie;
    QString m_barcode;
    // The description last sent, until the stored one matches it.
    QString m_sentDescription;
    QPointer<wm::rillwork::Sheet> m_barcodeSheet;
    GroupProfileLists* m_lists = nullptr;
    QSharedPointer<GroupMemberListItemCallbacks> m_rowCallbacks;
    std::unique_ptr<wm::rillwork::ListItemTypeMapper> m_memberTypes;
};

}  // namespace pavui

#endif
