#include "pavui/profile/profileLists.h"

#include "iface/CachedObservableList.h"
#include "iface/ConcatenatedList.h"
#include "iface/FilteredList.h"
#include "iface/InvariantTransformedObservableListImpl.h"
#include "iface/SortedList.h"
#include "iface/WritableList.h"
#include "pav/SocialPlatformManager.h"
#include "pav/Tpa.h"
#include "pavui/LocaleManager.h"

#include <QtCore/QObject>

namespace pavui {
namespace {

bool prv_isUsersBox(const pav::ProfileBox& box, const QString& userUri) { return box.userUri() == userUri; }

bool prv_isNewer(const pav::RecentUpdate& a, const pav::RecentUpdate& b) { return a.timestamp() > b.timestamp(); }

UpdatesElement prv_element(const pav::RecentUpdate& update) { return toUpdatesElement(update); }

}  // namespace

pav::StatusType editStatusEntry() { return pav::StatusType(-1, false, true, QObject::tr("Edit Status Messages")); }

iface::ObservableList<pav::StatusType> statusEntries(const iface::ObservableList<pav::StatusType>& statuses) {
    auto lists = iface::WritableList<iface::ObservableList<pav::StatusType>>::create();
    lists->append(statuses);
    lists->append(iface::WritableList<pav::StatusType>::create({editStatusEntry()}));
    return iface::ConcatenatedList<pav::StatusType>::create(lists);
}

iface::ObservableList<UpdatesElement> profileUpdates(const iface::ObservableList<pav::RecentUpdate>& updates,
                                                     boost::function<bool(pav::RecentUpdate)> concernsUser) {
    const auto sorted = iface::sort<pav::RecentUpdate>(
        iface::filter<pav::RecentUpdate>(updates, std::move(concernsUser)), &prv_isNewer);
    return iface::transform<pav::RecentUpdate, UpdatesElement>(sorted, &prv_element);
}

bool profileBoxLessThan(const pav::ProfileBox& a, const pav::ProfileBox& b,
                        const boost::function<QString(const QString&)>& appName) {
    return LocaleManager::compareStrings(appName(a.tpaUri()), appName(b.tpaUri())) < 0;
}

iface::ObservableList<pav::ProfileBox> profileBoxes(const iface::ObservableList<pav::ProfileBox>& boxes,
                                                    const QString& userUri,
                                                    boost::function<QString(const QString&)> appName) {
    return iface::cachedFilterSort<pav::ProfileBox>(
        boxes, [userUri](const pav::ProfileBox& box) { return prv_isUsersBox(box, userUri); },
        [appName](const pav::ProfileBox& a, const pav::ProfileBox& b) { return profileBoxLessThan(a, b, appName); });
}

boost::function<QString(const QString&)> applicationNames(QSharedPointer<pav::SocialPlatformManager> platform) {
    return [platform](const QString& tpaUri) { return platform->tpa(tpaUri).appName(); };
}

}  // namespace pavui
