// The tiles of the groups tab: first the groups whose restore has not succeeded, by group name,
// then the user's groups, by name. Tiles are "pav::GroupRestoreStatus" and "pav::Group" variants.
#ifndef PAVUI_GROUPSTABTILES_H
#define PAVUI_GROUPSTABTILES_H

#include "iface/ObservableListImpl.h"
#include "pav/Group.h"
#include "pav/GroupRestoreStatus.h"
#include "pavui/LocaleManager.h"

#include <QtCore/QVariant>

namespace pavui {

// Any state but exactly "RecoverySuccessful".
bool isUnrestoredGroup(pav::GroupRestoreStatus status);
QVariant groupRestoreStatusVariant(const pav::GroupRestoreStatus& status);
QVariant groupVariant(const pav::Group& group);

iface::ObservableList<QVariant> groupsTabTiles(const iface::ObservableList<pav::GroupRestoreStatus>& restoreStatuses,
                                               const iface::ObservableList<pav::Group>& groups,
                                               LocaleManager::Handle locale);

}  // namespace pavui

#endif
