#include "pavcore/device/detail/replyId.h"

#include "pavcore/device/detail/decimal.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/Connection.h"
#include "runtime/pps/Object.h"

#include <string>

namespace pav::device::detail {

boost::optional<std::uint64_t> replyId(orv::pps::Connection const& client, orv::pps::Object const& reply,
                                       char const* res) {
    orv::pps::Attribute const* result = reply.get("res");
    orv::pps::Attribute const* idText = reply.get("id");
    std::string const text = idText ? idText->m_value : std::string();
    std::uint64_t id = 0;
    if (!parseId(text, id)) {
        ORV_LOG(3) << client << ": Ignoring response with invalid id=" << text;
        return boost::none;
    }
    if (!result || result->m_value != res) return boost::none;
    return id;
}

}  // namespace pav::device::detail
