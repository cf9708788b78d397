// The root of the UI's groups data: the user's groups (the groups service's list "group") while
// someone holds the list, each group's timeline ("groupUpdates") while someone holds it, the
// requests that act on a whole group, three replies of the service as signals, the built-in group
// icons, and the other group data managers, each made on first use. UI thread only.
#ifndef PAV_GROUPMANAGER_H
#define PAV_GROUPMANAGER_H

#include "iface/LazyInstance.h"
#include "iface/WeakReferenceCache.h"
#include "pav/Group.h"
#include "pav/GroupAdminRequestByPassword.h"
#include "pav/GroupTimelineUpdateElement.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/Requests.h"
#include "platform/rillwork/Image.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <boost/function.hpp>

namespace pav {

class ContactManager;
class GlobalsManager;
class GroupContactManager;
class GroupConversationManager;
class GroupEventsManager;
class GroupGlobalsManager;
class GroupInvitationManager;
class GroupListsManager;
class GroupPicturesManager;
class GroupRestoreStatusManager;

class GroupManager : public QObject {
    Q_OBJECT
public:
    using GroupList = LiveList<Group, QString>;
    using TimelineList = LiveList<GroupTimelineUpdateElement, QString>;
    using Icons = QMap<QString, wm::rillwork::Image>;

    // Sends nothing: the lists are made when first needed.
    GroupManager(QSharedPointer<ListApiMultiplexer> multiplexer, QSharedPointer<ContactManager> contactManager,
                 QSharedPointer<GlobalsManager> globalsManager);
    ~GroupManager() override;

    // Requests; none waits for an answer.
    void createGroup(const QString& icon, const QString& customIcon, bool allowNonAdminToInvite,
                     const QString& localizedGeneralDiscussionConversationName, const QString& description,
                     const QString& name, const QString& cookie);
    void deleteGroup(const QString& groupUri);
    void leaveGroup(const QString& groupUri);
    void requestGroupQRCode(const QString& groupUri, const QString& cookie);
    void requestQRCode(const QString& groupUri, const QString& cookie) { requestGroupQRCode(groupUri, cookie); }
    void requestGroupAccess(const QString& qrcode, const QString& cookie);
    void removeMember(const QString& groupUri, const QString& contactUri);
    void addAdmin(const QString& groupUri, const QString& contactUri);
    void removeAdmin(const QString& groupUri, const QString& contactUri);
    void setAdminPassword(const QString& groupUri, const QString& password);
    void requestAdminByPassword(const GroupAdminRequestByPassword& request);
    // The barcode goes only while it is displayed.
    void setPersonalQRCodeDisplayed(bool displayed, const QString& qrcode);
    void discussList(const QString& message, const QString& groupListUri);
    void setIgnoreUpdatesForThisGroup(const QString& groupUri, bool ignore);
    void clearMembersSplat(const QString& groupUri);
    void clearCalendarSplat(const QString& groupUri);
    void clearListsSplat(const QString& groupUri);
    void clearPicturesSplat(const QString& groupUri);
    void clearChatsSplat(const QString& groupUri);
    void clearUpdatesSplat(const QString& groupUri);
    void clearSplatUpdate(const QString& groupUri) { clearUpdatesSplat(groupUri); }
    // The members' mark, then the group list's.
    void clearGroupListSplat(const QString& groupUri);
    void clearSplatGroupList(const QString& groupUri) { clearGroupListSplat(groupUri); }
    // A change request of what differs from the listed group (Group.h's change element).
    void updateGroup(const Group& group);
    void changeGroup(const Group& group) { updateGroup(group); }

    // Queries; lookups take lower-case group URIs and give a default group when none matches.
    GroupList::Handle groups();
    Group group(const QString& groupUri);
    bool isAdmin(const QString& groupUri);
    // False while the group list waits for its first whole answer.
    bool hasGroup(const QString& groupUri);
    Group groupForConversation(const QString& conversationUri);
    Group groupOfConversation(const QString& conversationUri) { return groupForConversation(conversationUri); }
    TimelineList::Handle groupUpdates(const QString& groupUri);
    // The first group whose loaded timeline holds the update.
    Group groupForUpdate(const QString& updateId);
    // The first group whose shown lists hold the list.
    Group groupForList(const QString& groupListUri);
    // The group list or a listed group's timeline waits for its first whole answer.
    bool isLoading();
    // Called once with the keys of the group list's message that carries the cookie.
    void listenForCookie(const QString& cookie, const boost::function<void(QStringList)>& callback);
    void onGroupCreated(const QString& cookie, const boost::function<void(QStringList)>& callback) {
        listenForCookie(cookie, callback);
    }
    // A null image for a key outside "0" to "14".
    wm::rillwork::Image groupIcon(const QString& key);
    wm::rillwork::Image iconImage(const QString& key) { return groupIcon(key); }
    Icons groupIcons();
    Icons iconImages() { return groupIcons(); }
    // The asset of a built-in icon: one digit is padded to two, two digits stay, anything else
    // gives "00".
    static QString iconPath(const QString& icon);
    // The custom icon when it names an existing absolute local file, else the built-in icon.
    static QString groupIconPath(const Group& group);
    static QString groupIconSource(const Group& group) { return groupIconPath(group); }

    // The other managers, each made on first use.
    QSharedPointer<GroupGlobalsManager> groupGlobalsManager();
    QSharedPointer<GroupConversationManager> groupConversationManager();
    QSharedPointer<GroupContactManager> groupContactManager();
    QSharedPointer<GroupListsManager> groupListsManager();
    QSharedPointer<GroupPicturesManager> groupPicturesManager();
    QSharedPointer<GroupInvitationManager> groupInvitationManager();
    QSharedPointer<GroupEventsManager> groupEventsManager();
    QSharedPointer<GroupRestoreStatusManager> groupRestoreStatusManager();

    // The receiver's slot hears groupDeleted while the group URI is watched.
    template <class Receiver, class Slot>
    void connectGroupDeleted(const Receiver* receiver, Slot slot, const QString& groupUri) {
        prv_watchDeleted(groupUri);
        connect(this, &GroupManager::groupDeleted, receiver, slot);
    }
    template <class Receiver, class Slot>
    void disconnectGroupDeleted(const Receiver* receiver, Slot slot, const QString& groupUri) {
        prv_unwatchDeleted(groupUri);
        disconnect(this, &GroupManager::groupDeleted, receiver, slot);
    }

    GroupList::Handle createGroupList();
    static TimelineList::Handle createGroupUpdatesList(const QString& groupUri,
                                                       const QSharedPointer<ListApiMultiplexer>& multiplexer);

signals:
    void groupAdded(pav::Group group);
    void groupDeleted(QString groupUri);
    void qrCodeToDisplayResponded(QString cookie, QString qrcode);
    void qrCodeResponded(QString cookie, QString status);
    void groupAddAdminResponse(QString cookie, bool accepted);

private:
    void prv_clearSplat(const QString& groupUri, const char* splat);
    void prv_onGroupAdded(GroupList& list, int index);
    void prv_checkDeletedGroups(GroupList& list);
    void prv_watchDeleted(const QString& groupUri);
    void prv_unwatchDeleted(const QString& groupUri);

    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    QSharedPointer<ContactManager> m_contactManager;
    QSharedPointer<GlobalsManager> m_globalsManager;
    iface::LazyInstance<GroupList> m_groups;
    iface::WeakReferenceCache<QString, TimelineList> m_timelines;
    QSharedPointer<GroupGlobalsManager> m_groupGlobalsManager;
    QSharedPointer<GroupConversationManager> m_groupConversationManager;
    QSharedPointer<GroupContactManager> m_groupContactManager;
    QSharedPointer<GroupListsManager> m_groupListsManager;
    QSharedPointer<GroupPicturesManager> m_groupPicturesManager;
    QSharedPointer<GroupInvitationManager> m_groupInvitationManager;
    QSharedPointer<GroupEventsManager> m_groupEventsManager;
    QSharedPointer<GroupRestoreStatusManager> m_groupRestoreStatusManager;
    Icons m_icons;
    QMap<QString, int> m_deletedWatch;
    // The keys of the groups the list held at its last change.
    QSet<QString> m_heldGroups;
    // The group list's forwarder: the list may outlive the manager.
    QPointer<QObject> m_groupWatch;
};

}  // namespace pav

#endif
