// The people of the user's groups: the groups service's contacts ("groupContact"), fetched per URI
// as they are looked up, and each group's member list ("groupMember") while someone holds it; the
// name and picture every group page shows for a person. UI thread only.
#ifndef PAV_GROUPCONTACTMANAGER_H
#define PAV_GROUPCONTACTMANAGER_H

#include "iface/ObservableListImpl.h"
#include "iface/WeakReferenceCache.h"
#include "pav/GroupContact.h"
#include "pav/GroupMember.h"
#include "pav/GroupMemberContact.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/LiveMap.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

class ContactManager;
class GlobalsManager;

class GroupContactManager : public QObject {
    Q_OBJECT
public:
    using ContactMap = LiveMap<QString, GroupContact>;
    using MemberList = LiveList<GroupMember, QString>;
    using MemberContacts = iface::ObservableList<GroupMemberContact, iface::ObservableListImpl<GroupMemberContact>>;
    using Contacts = iface::ObservableList<GroupContact, iface::ObservableListImpl<GroupContact>>;
    enum State { Loaded = 0, Unavailable = 1, Requested = 2 };

    static const char* const defaultAvatar;

    // Sends nothing.
    GroupContactManager(QSharedPointer<ListApiMultiplexer> multiplexer, QSharedPointer<ContactManager> contactManager,
                        QSharedPointer<GlobalsManager> globalsManager);
    ~GroupContactManager() override;

    // Tracked; a URI not loaded yet is asked for with the other lookups of this turn and gives a
    // default record meanwhile. The empty URI gives one at once and asks nothing.
    GroupContact groupContact(const QString& uri);
    // Tracked: Requested until the service answered, then Loaded or Unavailable.
    int groupContactState(const QString& uri);
    // The own profile's name for the own PIN, the contact's name for a contact of the user, else
    // the name the groups service knows; the PIN while neither is known.
    QString displayName(const QString& uri);
    // An existing local picture file of the person, else the default avatar.
    QString avatar(const QString& uri);
    // "invalid" for the empty URI, else as avatar.
    QString avatarPath(const QString& uri);
    static QString avatarOrDefault(const QString& path);

    // One list per group while someone holds it.
    MemberList::Handle groupMembers(const QString& groupUri);
    MemberContacts groupMemberContacts(const QString& groupUri);
    MemberContacts memberContacts(const QString& groupUri) { return groupMemberContacts(groupUri); }
    Contacts groupContacts(const QString& groupUri);
    Contacts memberGroupContacts(const QString& groupUri) { return groupContacts(groupUri); }
    // Tracked; the first entry of the URI decides.
    bool isAdmin(const QString& memberUri, const QString& groupUri);
    bool isMemberAdmin(const QString& memberUri, const QString& groupUri) { return isAdmin(memberUri, groupUri); }
    bool isMember(const QString& memberUri, const QString& groupUri);
    GroupMemberContact groupMemberContact(const GroupMember& member);

    ContactMap& contactMap() const { return *m_contacts; }
    static MemberList::Handle createGroupMemberList(const QString& groupUri,
                                                    const QSharedPointer<ListApiMultiplexer>& multiplexer);

private:
    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    QSharedPointer<ContactManager> m_contactManager;
    QSharedPointer<GlobalsManager> m_globalsManager;
    ContactMap::Handle m_contacts;
    iface::WeakReferenceCache<QString, MemberList> m_members;
};

}  // namespace pav

#endif
