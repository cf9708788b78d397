// Where a tapped group list or event update leads. Each is run until it answers true: false while
// its collection loads; then it opens the list's page (items or comments) or the event, or calls
// gone when the list or event is no longer there.
#ifndef PAVUI_GROUPUPDATEOPENERS_H
#define PAVUI_GROUPUPDATEOPENERS_H

#include "pav/GroupEventsManager.h"
#include "pav/GroupListsManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/FeedPageOpeners.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <boost/function.hpp>

namespace pavui {

class AllServices;

bool openGroupListUpdate(const PageContext& context, const pav::GroupListsManager::ListView::Handle& lists,
                         const GroupListUpdateTarget& target, const boost::function<void()>& gone);

bool openGroupEventUpdate(pav::GroupEventsManager& eventsManager,
                          const pav::GroupEventsManager::EventList::Handle& events, const QString& eventUri,
                          const boost::function<void()>& gone);

}  // namespace pavui

#endif
