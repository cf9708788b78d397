// The entries of the blocked contacts activity, as variants, by the selected segment: 1 the
// application platform's ignored users, 2 the groups with hidden updates followed by the contacts
// with hidden updates, any other the user's ignore list. Only the chosen segment's sources are
// asked for.
#ifndef PAVUI_BLOCKEDCONTACTSLISTS_H
#define PAVUI_BLOCKEDCONTACTSLISTS_H

#include "iface/ObservableListImpl.h"
#include "pav/Contact.h"
#include "pav/Group.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <boost/function.hpp>

namespace pavui {

class AllServices;

struct BlockedSources {
    boost::function<iface::ObservableList<QString>()> ignoredUsers;
    boost::function<iface::ObservableList<QString>()> platformIgnoredUsers;
    boost::function<iface::ObservableList<pav::Group>()> groups;
    boost::function<iface::ObservableList<pav::Contact>()> contacts;
};
// The ignore manager's, the social platform manager's, the group manager's and the contact
// manager's lists.
BlockedSources blockedSources(QSharedPointer<AllServices> services);

// Text entries as QString variants, records as "pav::Group" and "pav::Contact" variants.
iface::ObservableList<QVariant> blockedEntries(int segment, const BlockedSources& sources);

}  // namespace pavui

#endif
