// Small readers shared by the channel operations: the channel a UI request names, and a JSON object
// as compact text for log lines.
#ifndef PAV_CHANNELS_DETAIL_REQUESTS_H
#define PAV_CHANNELS_DETAIL_REQUESTS_H

#include "pavcore/channels/isValidExternalId.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/json/parser/Object.h"

#include <string>

namespace pav::channels::detail {

// The external id of the request's ChannelExternal "channelUri"; throws invalid_uri, and
// invalid_external_id for an id that may not reach the store or a URL.
inline std::string requestedChannel(orv::json::parser::Object const& request) {
    data::Uri const uri(request, "channelUri", data::Uri::Type::ChannelExternal);
    if (!isValidExternalId(uri.value())) throw data::invalid_external_id(uri.value());
    return uri.value();
}

inline std::string compact(orv::json::parser::Object const& object) {
    std::string text;
    object.write(text);
    return text;
}

}  // namespace pav::channels::detail

#endif
