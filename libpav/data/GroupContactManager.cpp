#include "pav/GroupContactManager.h"

#include "iface/CompositeMap.h"
#include "iface/ComputedMap.h"
#include "iface/LazyTransformedObservableListImpl.h"
#include "iface/MapObservableToValue.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupContactJsonAdapter.h"
#include "pav/GroupMemberJsonAdapter.h"
#include "pav/Log.h"
#include "pav/UserUri.h"

#include <QtCore/QFileInfo>

#include <optional>

namespace pav {

namespace {

// A member's group contact URI.
class GroupMemberToMemberUriMap : public iface::BaseMap<GroupMember, QString> {
public:
    QString value(const GroupMember& member) override { return member.uri(); }
    QString className() const override { return QStringLiteral("GroupContactManager"); }
};

}  // namespace

const char* const GroupContactManager::defaultAvatar = "asset:///images/defaultAvatar.png";

GroupContactManager::GroupContactManager(QSharedPointer<ListApiMultiplexer> multiplexer,
                                         QSharedPointer<ContactManager> contactManager,
                                         QSharedPointer<GlobalsManager> globalsManager)
    : m_multiplexer(std::move(multiplexer)),
      m_contactManager(std::move(contactManager)),
      m_globalsManager(std::move(globalsManager)),
      m_contacts(ContactMap::create(m_multiplexer, ContactMap::Adapter(new GroupContactJsonAdapter),
                                    QStringLiteral("groupContact"), QString())),
      m_members([lists = m_multiplexer](const QString& groupUri) { return createGroupMemberList(groupUri, lists); }) {}

GroupContactManager::~GroupContactManager() = default;

GroupContactManager::MemberList::Handle GroupContactManager::createGroupMemberList(
    const QString& groupUri, const QSharedPointer<ListApiMultiplexer>& multiplexer) {
    return MemberList::create(multiplexer, MemberList::Adapter(new GroupMemberJsonAdapter),
                              QStringLiteral("groupMember"), groupUri, true);
}

GroupContact GroupContactManager::groupContact(const QString& uri) {
    if (uri.isEmpty()) {
        PAV_LOG(1) << "Attempting to retrieve empty group contact URI";
        return GroupContact();
    }
    return m_contacts->value(uri).get();
}

int GroupContactManager::groupContactState(const QString& uri) { return m_contacts->loaderValue(uri)->state(); }

QString GroupContactManager::displayName(const QString& uri) {
    const QString pin = UserUri::pinFromGroupContactUri(uri);
    if (m_globalsManager && !pin.isEmpty() && pin == m_globalsManager->localPin())
        return m_globalsManager->profile().name();
    QString userUri;
    if (m_contactManager && !pin.isEmpty()) {
        userUri = m_contactManager->userForPin(pin).get().userUri();
        if (!userUri.isEmpty() && m_contactManager->contactPresence(userUri) == 0)
            return m_contactManager->contact(userUri).name();
    }
    const GroupContact contact = groupContact(uri);
    if (!contact.uri().isEmpty()) return contact.name();
    // Not loaded yet: the user's name if known, else the PIN rather than a blank.
    const QString name = m_contactManager && !userUri.isEmpty() ? m_contactManager->contact(userUri).name() : QString();
    return name.isEmpty() ? pin : name;
}

QString GroupContactManager::avatar(const QString& uri) {
    return avatarOrDefault(uri.isEmpty() ? QStringLiteral("invalid") : groupContact(uri).avatar());
}

QString GroupContactManager::avatarPath(const QString& uri) {
    return uri.isEmpty() ? QStringLiteral("invalid") : avatar(uri);
}

QString GroupContactManager::avatarOrDefault(const QString& path) {
    static const QString st_default = QString::fromLatin1(defaultAvatar);
    // The service's text is only ever taken as a local file that exists.
    if (!path.isEmpty() && QFileInfo(path).isFile()) return path;
    PAV_LOG(1).nospace().noquote() << "uri (" << path << ") doesn't exist returning default avatar (" << st_default
                                   << ").";
    return st_default;
}

GroupContactManager::MemberList::Handle GroupContactManager::groupMembers(const QString& groupUri) {
    return m_members.get(groupUri);
}

namespace {

// The member with that URI, if listed; read through the handle, so that a computation asking runs
// again when the members change.
std::optional<GroupMember> prv_member(const GroupContactManager::MemberList::Handle& list, const QString& memberUri) {
    const iface::ObservableList<GroupMember> members(list.data());
    for (int i = 0, n = members.size(); i < n; ++i) {
        const GroupMember member = members.at(i);
        if (member.uri() == memberUri) return member;
    }
    return std::nullopt;
}

}  // namespace

bool GroupContactManager::isAdmin(const QString& memberUri, const QString& groupUri) {
    const std::optional<GroupMember> member = prv_member(groupMembers(groupUri), memberUri);
    return member && member->isAdmin();
}

bool GroupContactManager::isMember(const QString& memberUri, const QString& groupUri) {
    return prv_member(groupMembers(groupUri), memberUri).has_value();
}

GroupMemberContact GroupContactManager::groupMemberContact(const GroupMember& member) {
    return GroupMemberContact(member, groupContact(member.uri()));
}

GroupContactManager::MemberContacts GroupContactManager::groupMemberContacts(const QString& groupUri) {
    const iface::ObservableList<GroupMember, iface::ObservableListImpl<GroupMember>> members(
        groupMembers(groupUri).data());
    const iface::ObservableMap<GroupMember, GroupMemberContact> pairs =
        iface::ComputedMap<GroupMember, GroupMemberContact>::create(
            [this](const GroupMember& member) { return groupMemberContact(member); });
    return iface::LazyTransformedObservableListImpl<GroupMember, GroupMemberContact>::create(members, pairs);
}

GroupContactManager::Contacts GroupContactManager::groupContacts(const QString& groupUri) {
    using Value = iface::ObservableValue<GroupContact>;
    const iface::ObservableList<GroupMember, iface::ObservableListImpl<GroupMember>> members(
        groupMembers(groupUri).data());
    const iface::ObservableMap<GroupMember, QString> uris(new GroupMemberToMemberUriMap);
    const iface::ObservableMap<QString, Value> contacts(m_contacts.data());
    const auto values = iface::CompositeMap<GroupMember, QString, Value>::create(uris, contacts);
    // Keeps the live values of the members read, so that their changes reach the list.
    const auto records = iface::UniqueCompositeMap<GroupMember, Value, GroupContact>::create(
        values, iface::MapObservableToValue<GroupContact>::create());
    return iface::LazyTransformedObservableListImpl<GroupMember, GroupContact>::create(members, records);
}

}  // namespace pav
