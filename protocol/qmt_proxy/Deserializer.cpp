#include "protocol/qmt_proxy/Deserializer.h"

#include "protocol/qmt_proxy/Serializer.h"
#include "protocol/qmt_proxy/exceptions.h"
#include "runtime/pps/Attribute.h"
#include "runtime/string/base64.h"

#include <cstdio>
#include <new>

namespace orv::qmt_proxy {

Deserializer::Deserializer(std::uint32_t maximumSize) : m_maximumSize(maximumSize) {}

std::unique_ptr<Message> Deserializer::deserialize(pps::Attribute const& msg, pps::Attribute const& dat) {
    try {
        return prv_deserialize(msg, dat);
    } catch (...) {
        m_pending.reset();
        throw;
    }
}

void Deserializer::prv_append(std::string const& dat) {
    if (dat.size() + m_pending->text.size() > m_maximumSize) throw invalid_message("message too large");
    try {
        m_pending->text.append(dat, 1, std::string::npos);
    } catch (std::bad_alloc const& e) {
        throw invalid_message(std::string("message too large: ") + e.what());
    }
}

std::unique_ptr<Message> Deserializer::prv_deserialize(pps::Attribute const& msg, pps::Attribute const& dat) {
    if (!msg.m_encoding.empty()) throw invalid_message("msg has wrong encoding");
    boost::optional<MessageType::type> type = messageTypeFromName(msg.m_value);
    if (!type) throw invalid_message("msg contains unknown message type=" + msg.m_value);
    if (m_pending && m_pending->type != *type)
        throw invalid_message("msg changed from " + toString(m_pending->type) + " to " + toString(*type) +
                              " before re-assembly");
    if (!m_pending) m_pending = Pending{*type, std::string()};
    if (!dat.m_encoding.empty()) throw invalid_message("dat has wrong encoding");
    std::string const& value = dat.m_value;
    if (value.empty()) throw invalid_message("dat cannot be empty");
    char const flag = value[0];
    if (flag == moreFlag) {
        prv_append(value);
        return nullptr;
    }
    if (flag != finalFlag) {
        char text[3];
        std::snprintf(text, sizeof text, "%02x", unsigned(static_cast<unsigned char>(flag)));
        throw invalid_message(std::string("dat completion flag=0x") + text + " is invalid");
    }
    std::unique_ptr<Message> message;
    if (!m_pending->text.empty()) {
        prv_append(value);
        message = decodeMessage(*type, m_pending->text);
    } else {
        if (value.size() - 1 > m_maximumSize) throw invalid_message("message too large");
        message = decodeMessage(*type, value.substr(1));
    }
    m_pending.reset();
    return message;
}

std::unique_ptr<Message> decodeMessage(MessageType::type type, std::string const& base64Text) {
    std::string decoded;
    if (!string::base64::decode(decoded, base64Text) && !base64Text.empty())
        throw invalid_message("base64 decoding failed");
    if (decoded.size() < 4) throw invalid_message("decoded data lacks length field");
    std::uint64_t length = 0;
    for (int i = 0; i < 4; ++i) length = length << 8 | static_cast<unsigned char>(decoded[i]);
    if (4 + length > decoded.size()) throw invalid_message("header size=" + std::to_string(length) + " too large");
    auto message = std::make_unique<Message>();
    message->type = type;
    message->header = decoded.substr(4, length);
    message->payload = decoded.substr(4 + length);
    return message;
}

}  // namespace orv::qmt_proxy
