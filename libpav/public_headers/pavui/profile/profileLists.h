// The lists of the profile page: the status drop-down's entries (the user's statuses, then the
// entry that opens the status editor), the updates about the shown user newest first, and the
// boxes applications keep on the shown user, by application name.
#ifndef PAVUI_PROFILELISTS_H
#define PAVUI_PROFILELISTS_H

#include "iface/ObservableListImpl.h"
#include "pav/ProfileBox.h"
#include "pav/RecentUpdate.h"
#include "pav/StatusType.h"
#include "pavui/UpdatesElement.h"

#include <QtCore/QSharedPointer>

#include <boost/function.hpp>

namespace pav {
class SocialPlatformManager;
}

namespace pavui {

// id -1, read-only, "Edit Status Messages" translated.
pav::StatusType editStatusEntry();
// The statuses followed by the edit entry.
iface::ObservableList<pav::StatusType> statusEntries(const iface::ObservableList<pav::StatusType>& statuses);

// The updates that concern the user, newest first.
iface::ObservableList<UpdatesElement> profileUpdates(const iface::ObservableList<pav::RecentUpdate>& updates,
                                                     boost::function<bool(pav::RecentUpdate)> concernsUser);

// By the collated names of the boxes' applications, as appName gives them for a tpa URI.
bool profileBoxLessThan(const pav::ProfileBox& a, const pav::ProfileBox& b,
                        const boost::function<QString(const QString&)>& appName);
// The user's boxes, sorted by profileBoxLessThan with the applications the manager lists.
iface::ObservableList<pav::ProfileBox> profileBoxes(const iface::ObservableList<pav::ProfileBox>& boxes,
                                                    const QString& userUri,
                                                    boost::function<QString(const QString&)> appName);
boost::function<QString(const QString&)> applicationNames(QSharedPointer<pav::SocialPlatformManager> platform);

}  // namespace pavui

#endif
