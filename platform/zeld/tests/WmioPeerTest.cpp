// The packets between zeld and its network peer, and zeld's status object without a peer.
#include "platform/wmio/peer.h"

#include "platform/pps/client.h"
#include "platform/zeld/testing/ZeldProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using zel::wmio::peer::Packet;

TEST(WmioPeerTest, PacketsRoundTrip) {
    Packet const packets[] = {
        {"send", {{"ref", "1"}, {"to", "A,B"}, {"key", ""}}, std::string("\0\n\nbinary", 9)},
        {"hello", {{"pin", "2100000A"}}, ""},
        {"status", {{"rcp", "0x03 connected"}}, ""},
    };
    for (auto const& packet : packets) {
        Packet decoded;
        ASSERT_TRUE(zel::wmio::peer::decode(zel::wmio::peer::encode(packet), decoded));
        EXPECT_EQ(packet.verb, decoded.verb);
        EXPECT_EQ(packet.fields, decoded.fields);
        EXPECT_EQ(packet.payload, decoded.payload);
    }
    EXPECT_EQ("send\nkey=\nref=1\nto=A,B\n\n",
              zel::wmio::peer::encode(Packet{"send", {{"ref", "1"}, {"to", "A,B"}, {"key", ""}}, ""}));
    Packet out;
    for (char const* bad : {"", "\nx=1\n\n", "verb\nx=1\n", "verb"})
        EXPECT_FALSE(zel::wmio::peer::decode(bad, out)) << bad;
    ASSERT_TRUE(zel::wmio::peer::decode("verb\n\n", out));
    EXPECT_EQ("", out.field("missing"));
}

TEST(WmioPeerTest, WithoutAPeerTheTransportIsDisconnected) {
    ::unsetenv(zel::wmio::peer::environmentName);
    zel::testing::ZeldProcess zeld;
    int fd = zel::pps::open(zel::wmio::peer::statusPath, O_RDONLY);
    ASSERT_GE(fd, 0);
    char buffer[256];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    EXPECT_EQ("@status\nrcp_status::0x01 disconnected\n", std::string(buffer, n > 0 ? std::size_t(n) : 0));
}
