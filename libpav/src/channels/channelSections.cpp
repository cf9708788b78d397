#include "pavui/channels/channelSections.h"

#include "iface/CachedObservableList.h"
#include "iface/InvariantTransformedObservableListImpl.h"
#include "iface/WritableList.h"
#include "iface/WritableMap.h"
#include "pav/MetaType.h"
#include "pavui/comparators.h"

#include <boost/bind/bind.hpp>

namespace pavui {
namespace {

// Section keys with their members, in list order.
struct SectionRow {
    const char* key;
    bool (*isMember)(pav::Channel);
};
const SectionRow st_sections[] = {
    {"pav::Channel::Admin", &isOwnedChannel},
    {"pav::Channel::Subscribed", &isSubscribedChannel},
};

}  // namespace

bool isOwnedChannel(pav::Channel channel) { return channel.fields().isOwner; }

bool isSubscribedChannel(pav::Channel channel) { return channel.fields().isSubscriber && !channel.fields().isOwner; }

QVariant channelVariant(const pav::Channel& channel) { return pav::variantOf(channel); }

ChannelSections* createChannelSections(const iface::ObservableList<pav::Channel>& channels,
                                       LocaleManager::Handle locale) {
    using namespace boost::placeholders;
    auto keys = iface::WritableList<QString>::create();
    auto sections = iface::WritableMap<QString, ChannelSections::Items>::create();
    for (const SectionRow& row : st_sections) {
        const QString key = QString::fromLatin1(row.key);
        keys->append(key);
        const auto members =
            iface::cachedFilterSort<pav::Channel>(channels, boost::bind(row.isMember, _1), channelComparator(locale));
        sections->set(key, iface::transform<pav::Channel, QVariant>(members, &channelVariant));
    }
    return ChannelSections::create(keys, sections, true, iface::IdentityMap<QString>::create());
}

}  // namespace pavui
