// The feed rules as the updates page binds them to the services: which contact updates it shows
// and what a drop-down option lets through.
#ifndef PAVUI_UPDATESFILTERS_H
#define PAVUI_UPDATESFILTERS_H

#include "pav/RecentUpdate.h"
#include "pavui/UpdatesElement.h"

#include <QtCore/QSharedPointer>

#include <boost/function.hpp>

namespace pav {
class ContactManager;
class PAVServices;
}  // namespace pav

namespace pavui {

// The contact-update filter over the registry's globals, contacts and options.
boost::function<bool(pav::RecentUpdate)> recentUpdateVisibility(QSharedPointer<pav::PAVServices> registry);
// The filter of a drop-down option: a fixed one by kind, or a category's plain contact updates.
// The category's member list is held while the filter lives.
boost::function<bool(UpdatesElement)> updatesOptionFilter(int id, QSharedPointer<pav::ContactManager> contacts);

}  // namespace pavui

#endif
