// The views of the updates feed: the visible contact updates, the groups' timeline entries and the
// recent channel posts as one list, newest first, and the list shown through the selected filter.
#ifndef PAVUI_RECENTUPDATESFEED_H
#define PAVUI_RECENTUPDATESFEED_H

#include "iface/ObservableListImpl.h"
#include "pavui/UpdatesElement.h"
#include "pavui/contacts/SectionDataModel.h"

#include <boost/function.hpp>

namespace pav {
class PAVServices;
}  // namespace pav

namespace pavui {

// Whether a list the feed is made of is still on its way: the core's updates, the groups and their
// timelines, the channels' recent posts. Read under the caller's tracking.
bool isUpdatesFeedLoading(pav::PAVServices& registry);

class RecentUpdatesFeed {
public:
    using Elements = iface::ObservableList<UpdatesElement, iface::ObservableListImpl<UpdatesElement>>;
    using Predicate = boost::function<bool(UpdatesElement)>;

    RecentUpdatesFeed(const iface::ObservableList<pav::RecentUpdate>& recentUpdates,
                      boost::function<bool(pav::RecentUpdate)> isVisible,
                      const iface::ObservableList<pav::GroupTimelineUpdateElement>& timeline,
                      const iface::ObservableList<pav::ChannelPost>& channelPosts);

    // Every element, newest first.
    const Elements& sorted() const { return m_sorted; }
    // What the selected filter lets through; the sorted list until a filter is selected.
    const Elements& shown() const { return m_shown; }
    // A new filtered view over the sorted list becomes the shown list.
    void setFilter(Predicate matches);
    // A new sectioned model over the shown list, without parent.
    SectionDataModel<UpdatesElement>* createModel() const;

private:
    Elements m_sorted;
    Elements m_shown;
};

}  // namespace pavui

#endif
