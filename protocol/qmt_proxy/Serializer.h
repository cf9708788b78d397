// Turns a proxy message into PPS frames of "msg" and "dat", cut into fragments of at most
// maxDatSize characters of "dat".
#ifndef ORV_QMT_PROXY_SERIALIZER_H
#define ORV_QMT_PROXY_SERIALIZER_H

#include "protocol/qmt_proxy/MessageType.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace orv::pps {
class Object;
}

namespace orv::qmt_proxy {

// Longest "dat" value of one frame, its completion flag included.
constexpr std::size_t maxDatSize = 31744;
constexpr char finalFlag = 'F';
constexpr char moreFlag = 'M';

// [4-byte big-endian header length][header][payload]
std::string encodeMessage(std::string const& header, char const* payload, std::size_t size);

// The frames of one message, in order; the client id goes into each object's suffix (empty for a
// client's own writes). Throws invalid_message "base64 encoding failed".
std::vector<std::unique_ptr<pps::Object>> serialize(MessageType::type type, std::string const& header,
                                                    char const* payload, std::size_t size, std::string const& clientId);

}  // namespace orv::qmt_proxy

#endif
