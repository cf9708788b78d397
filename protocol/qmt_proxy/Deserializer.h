// Reassembles proxy messages from their "msg" and "dat" attributes, fragment by fragment.
#ifndef ORV_QMT_PROXY_DESERIALIZER_H
#define ORV_QMT_PROXY_DESERIALIZER_H

#include "protocol/qmt_proxy/Message.h"

#include <boost/optional.hpp>
#include <cstdint>
#include <memory>
#include <string>

namespace orv::pps {
class Attribute;
}

namespace orv::qmt_proxy {

class Deserializer {
public:
    // maximumSize: the most base64 text accepted for one message.
    explicit Deserializer(std::uint32_t maximumSize);

    // The message once complete; null while fragments are pending. Throws invalid_message, after
    // which nothing is pending.
    std::unique_ptr<Message> deserialize(pps::Attribute const& msg, pps::Attribute const& dat);

    bool pending() const { return bool(m_pending); }

private:
    struct Pending {
        MessageType::type type;
        std::string text;
    };

    std::unique_ptr<Message> prv_deserialize(pps::Attribute const& msg, pps::Attribute const& dat);
    void prv_append(std::string const& dat);

    std::uint32_t m_maximumSize;
    boost::optional<Pending> m_pending;
};

// The decoded form [4-byte header length][header][payload] as a message; throws invalid_message.
std::unique_ptr<Message> decodeMessage(MessageType::type type, std::string const& base64Text);

}  // namespace orv::qmt_proxy

#endif
