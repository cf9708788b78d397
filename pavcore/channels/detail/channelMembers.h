// Tables of the members of a channel object or UI element: each key with how its value lands in a
// channel's change set, walked by one routine.
#ifndef PAV_CHANNELS_DETAIL_CHANNELMEMBERS_H
#define PAV_CHANNELS_DETAIL_CHANNELMEMBERS_H

#include "pavcore/channels/detail/readMember.h"
#include "pavcore/core/data/Channel.h"

#include <cstddef>

namespace pav::channels::detail {

struct ChannelMember {
    char const* key;
    void (*read)(Object const& object, char const* key, data::Channel::Fields& fields);
};

// A row's reader: the member read as Kind and given to the change set's Setter when present.
#define PAV_CHANNEL_MEMBER(Kind, Setter)                                                                              \
    [](::pav::channels::detail::Object const& object, char const* key, ::pav::data::Channel::Fields& fields) {        \
        ::pav::channels::detail::readMember<::pav::channels::detail::Kind>(object, key,                               \
                                                                           [&](auto const& v) { fields.Setter(v); }); \
    }

template <std::size_t N>
void readMembers(ChannelMember const (&members)[N], Object const& object, data::Channel::Fields& fields) {
    for (ChannelMember const& member : members) member.read(object, member.key, fields);
}

}  // namespace pav::channels::detail

#endif
