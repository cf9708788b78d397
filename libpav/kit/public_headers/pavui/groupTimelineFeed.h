// The timeline updates of all the user's groups in one feed: group by group in the order of the
// groups list, skipping the groups whose updates the user ignores, each group's updates in the
// order the service sends them.
#ifndef PAVUI_GROUPTIMELINEFEED_H
#define PAVUI_GROUPTIMELINEFEED_H

#include "iface/ObservableListImpl.h"
#include "pav/Group.h"
#include "pav/GroupTimelineUpdateElement.h"

#include <QtCore/QSharedPointer>

#include <boost/function.hpp>

namespace pav {
class GroupManager;
}

namespace pavui {

using GroupUpdates = iface::ObservableList<pav::GroupTimelineUpdateElement>;

bool isVisibleGroup(pav::Group group);
// The feed over the groups; updatesOf gives a group's update list by its URI (the same list object
// for one URI while it is held).
GroupUpdates groupTimelineFeed(const iface::ObservableList<pav::Group>& groups,
                               boost::function<GroupUpdates(const QString&)> updatesOf);
// The feed of the manager's groups; it keeps the manager alive.
GroupUpdates allGroupUpdates(QSharedPointer<pav::GroupManager> manager);

}  // namespace pavui

#endif
