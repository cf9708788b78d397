#include "pavui/contacts/RecentUpdatesFeed.h"

#include "iface/ConcatenatedList.h"
#include "iface/FilteredList.h"
#include "iface/InvariantTransformedObservableListImpl.h"
#include "iface/SortedList.h"
#include "iface/WritableList.h"
#include "pav/ChannelManager.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pav/RecentUpdateManager.h"
#include "pavui/contacts/updatesFeed.h"

#include <boost/bind/bind.hpp>

namespace pavui {
namespace {

template <class S>
RecentUpdatesFeed::Elements prv_elements(const iface::ObservableList<S>& source) {
    return iface::transform<S, UpdatesElement>(source, static_cast<UpdatesElement (*)(const S&)>(&toUpdatesElement));
}

}  // namespace

bool isUpdatesFeedLoading(pav::PAVServices& registry) {
    return registry.recentUpdateManager()->isLoading() || registry.groupManager()->isLoading() ||
           registry.channelManager()->recentChannelPosts()->isLoading();
}

RecentUpdatesFeed::RecentUpdatesFeed(const iface::ObservableList<pav::RecentUpdate>& recentUpdates,
                                     boost::function<bool(pav::RecentUpdate)> isVisible,
                                     const iface::ObservableList<pav::GroupTimelineUpdateElement>& timeline,
                                     const iface::ObservableList<pav::ChannelPost>& channelPosts) {
    auto lists = iface::WritableList<Elements>::create();
    lists->append(prv_elements(iface::filter<pav::RecentUpdate>(recentUpdates, std::move(isVisible))));
    lists->append(prv_elements(timeline));
    lists->append(prv_elements(channelPosts));
    // An update told again (its author's name come) stays among those of its second where it was.
    m_sorted = iface::sort<UpdatesElement>(iface::ConcatenatedList<UpdatesElement>::create(lists), &isNewerUpdate,
                                           iface::SortedList<UpdatesElement>::Ties::Kept);
    m_shown = m_sorted;
}

void RecentUpdatesFeed::setFilter(Predicate matches) {
    m_shown = iface::filter<UpdatesElement>(m_sorted, std::move(matches));
}

SectionDataModel<UpdatesElement>* RecentUpdatesFeed::createModel() const {
    using namespace boost::placeholders;
    return SectionDataModel<UpdatesElement>::create(m_shown, boost::bind(&isSameUpdatesSection, _1, _2),
                                                    boost::bind(&updatesSectionKey, _1));
}

}  // namespace pavui
