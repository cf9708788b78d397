// The request a platform service's reply answers.
#ifndef PAV_DEVICE_DETAIL_REPLYID_H
#define PAV_DEVICE_DETAIL_REPLYID_H

#include <boost/optional/optional.hpp>

#include <cstdint>

namespace orv::pps {
class Connection;
class Object;
}  // namespace orv::pps

namespace pav::device::detail {

// The id of a reply with res=<res>; none for a reply to another message, and none, logged as the
// client's, for an id that is not a 64-bit decimal.
boost::optional<std::uint64_t> replyId(orv::pps::Connection const& client, orv::pps::Object const& reply,
                                       char const* res);

}  // namespace pav::device::detail

#endif
