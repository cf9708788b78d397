#include "pavui/contacts/blockedContactsLists.h"

#include "iface/ConcatenatedList.h"
#include "iface/FilteredList.h"
#include "iface/InvariantTransformedObservableListImpl.h"
#include "pav/ContactManager.h"
#include "pav/GroupManager.h"
#include "pav/IgnoreManager.h"
#include "pav/MetaType.h"
#include "pav/PAVServices.h"
#include "pav/SocialPlatformManager.h"
#include "pavui/AllServices.h"

namespace pavui {
namespace {

iface::ObservableList<QVariant> prv_texts(const iface::ObservableList<QString>& users) {
    return iface::transform<QString, QVariant>(users, &pav::variantOf<QString>);
}

// The records whose flag is set, as variants.
template <class T>
iface::ObservableList<QVariant> prv_flagged(const iface::ObservableList<T>& records, bool (T::*flag)() const) {
    return iface::transform<T, QVariant>(iface::filter<T>(records, [flag](const T& r) { return (r.*flag)(); }),
                                         &pav::variantOf<T>);
}

}  // namespace

BlockedSources blockedSources(QSharedPointer<AllServices> services) {
    const QSharedPointer<pav::PAVServices> pav = services->pavServices();
    BlockedSources sources;
    sources.ignoredUsers = [pav] {
        return iface::ObservableList<QString>(pav->ignoreManager()->ignoredUsers().data());
    };
    sources.platformIgnoredUsers = [pav] {
        return iface::ObservableList<QString>(pav->socialPlatformManager()->platformIgnoredUsers().data());
    };
    sources.groups = [services] {
        return iface::ObservableList<pav::Group>(services->groupManager()->groups().data());
    };
    sources.contacts = [pav] { return iface::ObservableList<pav::Contact>(pav->contactManager()->contacts()); };
    return sources;
}

iface::ObservableList<QVariant> blockedEntries(int segment, const BlockedSources& sources) {
    switch (segment) {
    case 1: return prv_texts(sources.platformIgnoredUsers());
    case 2: {
        // Groups first, then contacts: the managers are brought up in that order whatever the compiler.
        const iface::ObservableList<QVariant> groups =
            prv_flagged(sources.groups(), &pav::Group::ignoreUpdatesForThisGroup);
        return iface::concatenate<QVariant>(groups, prv_flagged(sources.contacts(), &pav::Contact::blockRecentUpdates));
    }
    default: return prv_texts(sources.ignoredUsers());
    }
}

}  // namespace pavui
