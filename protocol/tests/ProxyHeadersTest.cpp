// The JSON headers of the proxy messages: what each end writes, and what a reader refuses.
#include "protocol/qmt_proxy/Headers.h"

#include "runtime/json/parser/exceptions.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orv::qmt_proxy;

TEST(ProxyHeadersTest, EachHeaderWrittenAndReadBack) {
    HelloHeader client{"Groups", 3, std::vector<std::string>{"Groups", "Cmime"}};
    EXPECT_EQ("{\"name\":\"Groups\",\"version\":3,\"messageClasses\":[\"Groups\",\"Cmime\"]}", client.write());
    HelloHeader const readClient = HelloHeader::read(client.write(), true);
    EXPECT_EQ("Groups", readClient.name);
    EXPECT_EQ(3u, readClient.version);
    EXPECT_EQ(*client.messageClasses, *readClient.messageClasses);
    HelloHeader const server{"pavcore", 1, boost::none};
    EXPECT_EQ("{\"name\":\"pavcore\",\"version\":1}", server.write());
    EXPECT_FALSE(HelloHeader::read(server.write(), false).messageClasses);

    OutboundHeader const outbound{18446744073709551615ull, "ORV_IM", std::vector<std::string>{"2a4f00c1"}};
    EXPECT_EQ("{\"id\":18446744073709551615,\"cid\":\"ORV_IM\",\"pins\":[\"2a4f00c1\"]}", outbound.write());
    OutboundHeader const readOutbound = OutboundHeader::read(outbound.write());
    EXPECT_EQ(outbound.id, readOutbound.id);
    EXPECT_EQ(*outbound.pins, *readOutbound.pins);
    // A missing list and an empty one stay apart.
    EXPECT_FALSE(OutboundHeader::read("{\"id\":1,\"cid\":\"CMIME\"}").pins);
    EXPECT_EQ(std::vector<std::string>{}, *OutboundHeader::read("{\"id\":1,\"cid\":\"CMIME\",\"pins\":[]}").pins);

    ResponseHeader const response{42, "QueueFull"};
    EXPECT_EQ("{\"id\":42,\"status\":\"QueueFull\"}", response.write());
    EXPECT_EQ("QueueFull", ResponseHeader::read(response.write()).status);

    InboundHeader const inbound{"CMIME", std::string("2a4f00c1"), std::string("")};
    EXPECT_EQ("{\"cid\":\"CMIME\",\"addr\":\"2a4f00c1\",\"qual\":\"\"}", inbound.write());
    InboundHeader const readInbound = InboundHeader::read(inbound.write());
    EXPECT_EQ("2a4f00c1", *readInbound.addr);
    EXPECT_EQ("", *readInbound.qual);

    QmtErrorHeader const error{4294967295u};
    EXPECT_EQ("{\"error\":4294967295}", error.write());
    EXPECT_EQ(4294967295u, QmtErrorHeader::read(error.write()).error);
}

TEST(ProxyHeadersTest, BadHeadersAreJsonErrors) {
    std::vector<std::pair<std::string, std::function<void()>>> const cases = {
        {"not JSON", [] { OutboundHeader::read("{\"id\":"); }},
        {"not an object", [] { OutboundHeader::read("[1]"); }},
        {"id as text", [] { OutboundHeader::read("{\"id\":\"1\",\"cid\":\"ORV_IM\"}"); }},
        {"negative id", [] { OutboundHeader::read("{\"id\":-1,\"cid\":\"ORV_IM\"}"); }},
        {"missing cid", [] { OutboundHeader::read("{\"id\":1}"); }},
        {"pins not an array", [] { OutboundHeader::read("{\"id\":1,\"cid\":\"ORV_IM\",\"pins\":\"2a4f00c1\"}"); }},
        {"a pin not a text", [] { OutboundHeader::read("{\"id\":1,\"cid\":\"ORV_IM\",\"pins\":[1]}"); }},
        {"classes missing", [] { HelloHeader::read("{\"name\":\"g\",\"version\":1}", true); }},
        {"version too large",
         [] { HelloHeader::read("{\"name\":\"g\",\"version\":4294967296,\"messageClasses\":[]}", true); }},
        {"error as text", [] { QmtErrorHeader::read("{\"error\":\"1\"}"); }},
        {"status missing", [] { ResponseHeader::read("{\"id\":1}"); }},
        {"cid not a text", [] { InboundHeader::read("{\"cid\":1}"); }},
    };
    for (auto const& [name, read] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(read(), orv::json::parser::exception);
    }
}
