#include "pavui/groups/groupUpdateOpeners.h"

#include "pavui/groups/GroupListCommentsPage.h"
#include "pavui/groups/GroupListItemsPage.h"

namespace pavui {

bool openGroupListUpdate(const PageContext& context, const pav::GroupListsManager::ListView::Handle& lists,
                         const GroupListUpdateTarget& target, const boost::function<void()>& gone) {
    if (lists->live().isLoading()) return false;
    const int index = lists->indexOfUri(target.listUri);
    if (index < 0) {
        gone();
        return true;
    }
    const pav::GroupList list = lists->at(index);
    if (target.comments)
        context.navigation->push(new GroupListCommentsPage(context, lists, list, target.groupUri, target.toastOnRemoval,
                                                           GroupListDeleteCallback()),
                                 true);
    else
        context.navigation->push(new GroupListItemsPage(context, lists, target.groupUri, list,
                                                        GroupListDeleteCallback(), target.toastOnRemoval),
                                 true);
    return true;
}

bool openGroupEventUpdate(pav::GroupEventsManager& eventsManager,
                          const pav::GroupEventsManager::EventList::Handle& events, const QString& eventUri,
                          const boost::function<void()>& gone) {
    if (events->isLoading()) return false;
    for (int i = 0, n = events->size(); i < n; ++i) {
        if (events->at(i).uri() != eventUri) continue;
        eventsManager.openEvent(events->at(i));
        return true;
    }
    gone();
    return true;
}

}  // namespace pavui
