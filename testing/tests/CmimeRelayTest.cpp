// Compressed-MIME invitations between two phones: the server peer relays them by PIN on content
// type CMIME, and the journal keeps them.
#include "testing/server/ServerPeer.h"
#include "testing/tests/Phone.h"

#include "crypto/cmime/body.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

using pav::testing::Script;
using pav::testing::server::ServerPeer;
using pav::testing::test::DeliveryInfo;
using pav::testing::test::Phone;
using pav::testing::test::SendResult;

TEST(CmimeRelayTest, AnInvitationReachesTheOtherPhone) {
    orv::io::AsyncLoop loop;
    ServerPeer peer(loop);
    Phone a(loop, "2A0000F6", "CMIME");
    Phone b(loop, "2A0000F7", "CMIME");
    std::string invitation;
    ASSERT_TRUE(pav::cmime::build("Ann", "pav", "Add me", std::string("\x01\x02", 2), invitation));
    std::string failed = Script()
                             .step(
                                 "open",
                                 [&] {
                                     ASSERT_TRUE(a.open());
                                     ASSERT_TRUE(b.open());
                                 },
                                 [&] { return peer.connected(a.pin) && peer.connected(b.pin); })
                             .step(
                                 "invite", [&] { EXPECT_EQ(SendResult::Ok, a.send(b.pin, 1, invitation)); },
                                 [&] { return a.finalReports().size() == 1; })
                             .run(loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ((std::vector<std::uint32_t>{1}), a.acknowledged());
    EXPECT_EQ(DeliveryInfo::Delivered, a.finalReports()[0].type);
    ASSERT_EQ(1u, b.inbound.size());
    EXPECT_EQ(a.pin, b.inbound[0].from.qual);
    std::string text, binary;
    ASSERT_TRUE(pav::cmime::parse(b.inbound[0].payload, text, binary));
    EXPECT_EQ("Add me", text);
    EXPECT_EQ(std::string("\x01\x02", 2), binary);
    auto const sends = peer.journal().sends("CMIME");
    ASSERT_EQ(1u, sends.size());
    EXPECT_EQ(a.pin, sends[0].pin);
    EXPECT_FALSE(sends[0].orvIm);
}

// The compressed-MIME vazozizur addresses a phone by its PIN alone: the phone gets the datagram from
// the sender's PIN, and the sender gets the delivery report.
TEST(CmimeRelayTest, ADatagramAddressedToAPinReachesThatPhoneFromTheSendersPin) {
    orv::io::AsyncLoop loop;
    ServerPeer peer(loop);
    Phone a(loop, "2A0000F6", "CMIME");
    Phone b(loop, "2A0000F7", "CMIME");
    std::string const payload = "invitation";
    std::string failed =
        Script()
            .step(
                "open",
                [&] {
                    ASSERT_TRUE(a.open());
                    ASSERT_TRUE(b.open());
                },
                [&] { return peer.connected(a.pin) && peer.connected(b.pin); })
            .step(
                "send",
                [&] {
                    a.zeld->use();
                    EXPECT_EQ(SendResult::Ok, a.socket->send(pav::testing::test::MessageOut(
                                                  pav::testing::test::Endpoint(b.pin, ""), 7, payload.data(),
                                                  std::uint32_t(payload.size()), true, boost::none)));
                },
                [&] { return a.finalReports().size() == 1; })
            .run(loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ((std::vector<std::uint32_t>{7}), a.acknowledged());
    EXPECT_EQ(DeliveryInfo::Delivered, a.finalReports()[0].type);
    ASSERT_EQ(1u, b.inbound.size());
    EXPECT_EQ(a.pin, b.inbound[0].from.addr);
    EXPECT_EQ("", b.inbound[0].from.qual);
    EXPECT_EQ(payload, b.inbound[0].payload);
}
