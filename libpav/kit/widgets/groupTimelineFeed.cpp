#include "pavui/groupTimelineFeed.h"

#include "iface/ConcatenatedList.h"
#include "iface/FilteredList.h"
#include "iface/LazyTransformedObservableListImpl.h"
#include "iface/MapUtil.h"
#include "pav/GroupManager.h"

namespace pavui {

bool isVisibleGroup(pav::Group group) { return !group.ignoreUpdatesForThisGroup(); }

GroupUpdates groupTimelineFeed(const iface::ObservableList<pav::Group>& groups,
                               boost::function<GroupUpdates(const QString&)> updatesOf) {
    const auto visible = iface::filter<pav::Group>(groups, &isVisibleGroup);
    const auto updateLists = iface::MapUtil::bindMap<pav::Group, GroupUpdates>(
        [updatesOf](const pav::Group& group) { return updatesOf(group.uri()); });
    return iface::ConcatenatedList<pav::GroupTimelineUpdateElement>::create(
        iface::LazyTransformedObservableListImpl<pav::Group, GroupUpdates>::create(visible, updateLists));
}

GroupUpdates allGroupUpdates(QSharedPointer<pav::GroupManager> manager) {
    return groupTimelineFeed(iface::ObservableList<pav::Group>(manager->groups().data()),
                             [manager](const QString& uri) { return GroupUpdates(manager->groupUpdates(uri).data()); });
}

}  // namespace pavui
