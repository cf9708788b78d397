// One push message handed to its handler; refers into the decoded payload, valid during the call.
#ifndef ORV_NAVIGATOR_PUSHMESSAGE_H
#define ORV_NAVIGATOR_PUSHMESSAGE_H

#include <cstdint>
#include <map>
#include <string>

namespace orv::navigator {

struct PushMessage {
    std::string const& id;
    std::map<std::string, std::string> const& headers;
    unsigned char const* data;
    std::int32_t dataLength;
};

}  // namespace orv::navigator

#endif
