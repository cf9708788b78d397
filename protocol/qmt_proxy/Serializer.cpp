#include "protocol/qmt_proxy/Serializer.h"

#include "protocol/qmt_proxy/exceptions.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/Object.h"
#include "runtime/string/base64.h"

namespace orv::qmt_proxy {

std::string encodeMessage(std::string const& header, char const* payload, std::size_t size) {
    std::string out;
    std::uint32_t const length = std::uint32_t(header.size());
    for (int shift = 24; shift >= 0; shift -= 8) out += char((length >> shift) & 0xFF);
    out += header;
    out.append(payload, size);
    return out;
}

std::vector<std::unique_ptr<pps::Object>> serialize(MessageType::type type, std::string const& header,
                                                    char const* payload, std::size_t size,
                                                    std::string const& clientId) {
    std::string const encoded = encodeMessage(header, payload, size);
    std::string text;
    if (!string::base64::encode(text, encoded) && !encoded.empty()) throw invalid_message("base64 encoding failed");
    std::string const name = toString(type);
    std::vector<std::unique_ptr<pps::Object>> frames;
    auto frame = [&](char flag, std::string piece) {
        auto object = std::make_unique<pps::Object>(std::string(), clientId, pps::Object::State::Updated);
        object->add(std::make_unique<pps::Attribute>(pps::Attribute::Name::msg, name));
        object->add(std::make_unique<pps::Attribute>(pps::Attribute::Name::dat, flag + piece));
        frames.push_back(std::move(object));
    };
    if (text.size() + 1 <= maxDatSize) {
        frame(finalFlag, text);
        return frames;
    }
    std::size_t const piece = maxDatSize - 1;
    for (std::size_t position = 0; position < text.size(); position += piece) {
        bool const last = position + piece >= text.size();
        frame(last ? finalFlag : moreFlag, text.substr(position, piece));
    }
    return frames;
}

}  // namespace orv::qmt_proxy
