// The transport proxy codec: frames both ways, fragments and refusals.
#include "protocol/qmt_proxy/Deserializer.h"
#include "protocol/qmt_proxy/Serializer.h"
#include "protocol/qmt_proxy/exceptions.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/Object.h"
#include "runtime/string/base64.h"

#include <gtest/gtest.h>

using orv::pps::Attribute;
using orv::qmt_proxy::Deserializer;
using orv::qmt_proxy::Message;
using orv::qmt_proxy::MessageType;

namespace {

std::string dat(orv::pps::Object const& frame) { return frame.get("dat")->m_value; }

// A payload whose encoded message has exactly that many base64 characters (a multiple of 4).
std::string payloadForBase64(std::size_t characters, std::string const& header) {
    return std::string(characters / 4 * 3 - 4 - header.size(), 'p');
}

std::string refusal(Deserializer& deserializer, std::vector<std::pair<std::string, std::string>> const& frames) {
    try {
        for (auto const& [msg, value] : frames)
            deserializer.deserialize(Attribute("msg", msg), Attribute("dat", value));
    } catch (orv::qmt_proxy::invalid_message const& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(ProxyCodecTest, FragmentsOfAtMost31744CharactersBothWays) {
    struct Case {
        std::size_t base64;
        std::vector<std::size_t> datSizes;
    } const cases[] = {
        {31740, {31741}},
        {31744, {31744, 2}},
        {63492, {31744, 31744, 7}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.base64);
        std::string const header = "{\"id\":\"7\",\"cid\":\"ORV_IM\"}";
        std::string payload = payloadForBase64(c.base64, header);
        for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = char(i * 7);
        auto frames =
            orv::qmt_proxy::serialize(MessageType::OutboundMessage, header, payload.data(), payload.size(), "");
        ASSERT_EQ(c.datSizes.size(), frames.size());
        Deserializer deserializer(262144);
        std::unique_ptr<Message> message;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(c.datSizes[i], dat(*frames[i]).size());
            EXPECT_EQ(i + 1 < frames.size() ? 'M' : 'F', dat(*frames[i])[0]);
            EXPECT_EQ("OutboundMessage", frames[i]->get("msg")->m_value);
            message = deserializer.deserialize(*frames[i]->get("msg"), *frames[i]->get("dat"));
            EXPECT_EQ(i + 1 == frames.size(), message != nullptr);
        }
        ASSERT_TRUE(message);
        EXPECT_EQ(MessageType::OutboundMessage, message->type);
        EXPECT_EQ(header, message->header);
        EXPECT_EQ(payload, message->payload);
        EXPECT_FALSE(deserializer.pending());
    }
}

TEST(ProxyCodecTest, AnEmptyMessageIsFourZeroBytes) {
    auto frames = orv::qmt_proxy::serialize(MessageType::Hello, "", nullptr, 0, "12");
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ("FAAAAAA==", dat(*frames[0]));
    EXPECT_EQ("12", frames[0]->m_clientId);
    EXPECT_EQ("", frames[0]->m_name);
    EXPECT_EQ(orv::pps::Object::State::Updated, frames[0]->m_state);
    Deserializer deserializer(100);
    auto message = deserializer.deserialize(*frames[0]->get("msg"), *frames[0]->get("dat"));
    ASSERT_TRUE(message);
    EXPECT_EQ("", message->header);
    EXPECT_EQ("", message->payload);
    std::ostringstream printed;
    printed << *message;
    EXPECT_EQ("Hello:  size=0", printed.str());
}

TEST(ProxyCodecTest, Refusals) {
    auto b64 = [](std::string const& bytes) {
        std::string out;
        orv::string::base64::encode(out, bytes);
        return out;
    };
    std::string const three = std::string("\0\0\0\x03", 4);
    struct Case {
        std::vector<std::pair<std::string, std::string>> frames;
        std::string error;
    } const cases[] = {
        {{{"Nope", "FAAAAAA=="}}, "msg contains unknown message type=Nope"},
        {{{"Hello", ""}}, "dat cannot be empty"},
        {{{"Hello", "XAAAA"}}, "dat completion flag=0x58 is invalid"},
        {{{"Hello", "MAAAA"}, {"QmtError", "FAAAA"}}, "msg changed from Hello to QmtError before re-assembly"},
        {{{"Hello", "F" + std::string(101, 'A')}}, "message too large"},
        {{{"Hello", "M" + std::string(60, 'A')}, {"Hello", "F" + std::string(60, 'A')}}, "message too large"},
        {{{"Hello", "F!!!!"}}, "base64 decoding failed"},
        {{{"Hello", "F" + b64("ab")}}, "decoded data lacks length field"},
        {{{"Hello", "F" + b64(three + "ab")}}, "header size=3 too large"},
        {{{"Hello", "F" + b64(std::string("\xFF\xFF\xFF\xFF", 4) + "ab")}}, "header size=4294967295 too large"},
    };
    for (auto const& c : cases) {
        Deserializer deserializer(100);
        EXPECT_EQ(c.error, refusal(deserializer, c.frames));
        EXPECT_FALSE(deserializer.pending());
    }
    Deserializer deserializer(100);
    EXPECT_EQ("msg has wrong encoding", [&] {
        try {
            deserializer.deserialize(Attribute("msg", "b64", "Hello"), Attribute("dat", "FAAAAAA=="));
        } catch (orv::qmt_proxy::invalid_message const& e) {
            return std::string(e.what());
        }
        return std::string();
    }());
    // After a refusal the next frame starts afresh; seven bytes with a 3-byte header: empty payload.
    auto message =
        deserializer.deserialize(Attribute("msg", "InboundMessage"), Attribute("dat", "F" + b64(three + "abc")));
    ASSERT_TRUE(message);
    EXPECT_EQ("abc", message->header);
    EXPECT_EQ("", message->payload);
}

TEST(ProxyCodecTest, TypeNames) {
    EXPECT_EQ("OutboundMessageResponse", orv::qmt_proxy::toString(MessageType::OutboundMessageResponse));
    EXPECT_EQ("*unknown* [code=5]", orv::qmt_proxy::toString(MessageType::type(5)));
    EXPECT_EQ(MessageType::QmtError, *orv::qmt_proxy::messageTypeFromName("QmtError"));
    EXPECT_FALSE(orv::qmt_proxy::messageTypeFromName("hello"));
}
