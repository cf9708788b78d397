#include "pavcore/channels/isValidExternalId.h"

#include "pavcore/core/data/channel/keys.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/string/uri.h"

namespace pav::channels {

bool isValidExternalId(std::string const& id) {
    return id != "." && id != ".." && core::channel::isValidExternalId(id);
}

std::string pathSegment(std::string const& id) {
    if (!isValidExternalId(id)) throw data::invalid_external_id(id);
    std::string out;
    orv::string::uri::encode(out, id);
    return out;
}

}  // namespace pav::channels
