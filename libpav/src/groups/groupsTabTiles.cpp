#include "pavui/groups/groupsTabTiles.h"

#include "iface/CachedObservableList.h"
#include "iface/ConcatenatedList.h"
#include "iface/FilteredList.h"
#include "iface/InvariantTransformedObservableListImpl.h"
#include "iface/SortedList.h"
#include "iface/WritableList.h"
#include "pav/MetaType.h"
#include "pavui/comparators.h"

namespace pavui {

bool isUnrestoredGroup(pav::GroupRestoreStatus status) { return status.state() != QLatin1String("RecoverySuccessful"); }

QVariant groupRestoreStatusVariant(const pav::GroupRestoreStatus& status) { return pav::variantOf(status); }

QVariant groupVariant(const pav::Group& group) { return pav::variantOf(group); }

iface::ObservableList<QVariant> groupsTabTiles(const iface::ObservableList<pav::GroupRestoreStatus>& restoreStatuses,
                                               const iface::ObservableList<pav::Group>& groups,
                                               LocaleManager::Handle locale) {
    const auto restoring = iface::cachedFilterSort<pav::GroupRestoreStatus>(restoreStatuses, &isUnrestoredGroup,
                                                                            groupRestoreStatusComparator(locale));
    auto blocks = iface::WritableList<iface::ObservableList<QVariant>>::create();
    blocks->append(iface::transform<pav::GroupRestoreStatus, QVariant>(restoring, &groupRestoreStatusVariant));
    blocks->append(iface::transform<pav::Group, QVariant>(iface::sort<pav::Group>(groups, groupComparator(locale)),
                                                          &groupVariant));
    return iface::ConcatenatedList<QVariant>::create(blocks);
}

}  // namespace pavui
