#include <gtest/gtest.h>

#include <boost/optional/optional_io.hpp>
#include <functional>

#include <string>

#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ChannelAddress.h"
#include "protocol/orv_im/exceptions.h"

namespace orv::orv_im {
namespace {

std::string pinsOf(Address const& address) {
    std::string text;
    for (pin::Pin const& pin : address.pins()) {
        text += (text.empty() ? "" : " ") + pin.text();
    }
    return text;
}

TEST(AddressTest, ParsesTheTextForm) {
    struct Case {
        char const* text;
        boost::optional<std::int64_t> registrationId;
        char const* pins;
    } const cases[] = {
        {"2a3b4c5d", boost::none, "2a3b4c5d"},
        {"-7/ABC,abc", -7, "00000abc"},
        {"+12/1", 12, "00000001"},
        {"12345/2a3b4c5d:ff", 12345, "2a3b4c5d"},
        {"12345/2a3b4c5d,0000beef", 12345, "0000beef 2a3b4c5d"},
        {"9223372036854775807/1", INT64_MAX, "00000001"},
    };
    for (Case const& c : cases) {
        Address address(c.text);
        EXPECT_EQ(c.text, address.text());
        EXPECT_EQ(c.registrationId, address.registrationId()) << c.text;
        EXPECT_EQ(c.pins, pinsOf(address)) << c.text;
    }
}

TEST(AddressTest, RefusesBadTexts) {
    struct Case {
        std::string text;
        std::string what;
    } const cases[] = {
        {"2a3b4c5d,", "2a3b4c5d,"},
        {"123456789", "123456789"},
        {"", ""},
        {"1/", "1/"},
        {"1/abc;def", "1/abc;def"},
        {"x2a3b4c5d", "x2a3b4c5d"},
        {"99999999999999999999/1", "invalid registration id (64-bit integer) value: '99999999999999999999'"},
        {"-9223372036854775809/1", "invalid registration id (64-bit integer) value: '-9223372036854775809'"},
    };
    for (Case const& c : cases) {
        try {
            Address address(c.text);
            ADD_FAILURE() << c.text;
        } catch (invalid_address const& e) {
            EXPECT_EQ("orv::orv_im::invalid_address: " + c.what, e.what());
        }
    }
}

TEST(AddressTest, BuildsFromParts) {
    Address address(5, {pin::Pin("0000000b"), pin::Pin("0000000a")});
    EXPECT_EQ("5/0000000a,0000000b", address.text());
    EXPECT_EQ("0000000c", Address(pin::Pin("c")).text());
    try {
        Address empty(boost::none, {});
        FAIL();
    } catch (invalid_address const& e) {
        EXPECT_STREQ("orv::orv_im::invalid_address: address must include at least one PIN", e.what());
    }

    Address grown(pin::Pin("0000000b"));
    grown.addPin(pin::Pin("0000000a"));
    grown.addPin(pin::Pin("0000000a"));
    EXPECT_EQ("0000000b,0000000a", grown.text());
    EXPECT_EQ(2u, grown.pins().size());
}

TEST(AddressTest, OrdersByPins) {
    Address a("1/a"), ab("2/a,b"), b("b");
    EXPECT_TRUE(a < ab);
    EXPECT_TRUE(ab < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(Address("a") < Address("7/a"));
}

TEST(AddressTest, ChannelAddresses) {
    ChannelAddress both("ext", "peer@jid");
    EXPECT_STREQ("urn:pav:channel:jid", both.type());
    EXPECT_EQ("peer@jid", both.text());
    ChannelAddress id = ChannelAddress::fromExternalChannelId("C1");
    EXPECT_STREQ("urn:pav:channel:channelId", id.type());
    EXPECT_EQ("C1", id.text());
    EXPECT_FALSE(id.jid());
    EXPECT_EQ("j", ChannelAddress::fromJid("j").text());

    struct Case {
        std::function<void()> build;
        char const* what;
    } const cases[] = {
        {[] { ChannelAddress("", ""); }, "orv::orv_im::invalid_address: ExternalChannelId and JID are not known"},
        {[] { ChannelAddress::fromExternalChannelId(""); },
         "orv::orv_im::invalid_address: ExternalChannelId cannot be empty"},
        {[] { ChannelAddress::fromJid(""); }, "orv::orv_im::invalid_address: JID cannot be empty"},
    };
    for (Case const& c : cases) {
        try {
            c.build();
            ADD_FAILURE() << c.what;
        } catch (invalid_address const& e) {
            EXPECT_STREQ(c.what, e.what());
        }
    }
}

}  // namespace
}  // namespace orv::orv_im
