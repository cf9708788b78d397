// The server link's status notification to contacts, as the profile updaters call it: the
// recipients, the first flag, the personal message and its application id, the status text, the
// busy flag, location and time zone when shared, and whether this is the update's final part.
#ifndef PAV_CORE_STATUSUPDATESENDER_H
#define PAV_CORE_STATUSUPDATESENDER_H

#include "protocol/orv_im/Address.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pav::core {

using StatusUpdateSender = std::function<void(
    std::vector<orv::orv_im::Address> const& recipients, bool first, std::string const& personalMessage,
    boost::optional<std::int64_t> const& applicationId, std::string const& status, bool busy,
    boost::optional<std::string> const& location, boost::optional<std::string> const& timeZone, bool last)>;

}  // namespace pav::core

#endif
