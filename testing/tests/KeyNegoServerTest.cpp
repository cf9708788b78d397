// Key negotiation against the test key-negotiation service: the phone's Nego, Serx and Devy travel
// on its KEYNEGO socket, and the service ends with the phone's keys.
#include "testing/server/KeyNegoServer.h"
#include "testing/server/ServerPeer.h"
#include "testing/tests/Phone.h"

#include "crypto/key_nego/Devy.h"
#include "crypto/key_nego/Nego.h"
#include "crypto/key_nego/Serx.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <ctime>

using pav::testing::Script;
using pav::testing::server::KeyNegoServer;
using pav::testing::server::ServerPeer;
using pav::testing::test::DeliveryInfo;
using pav::testing::test::Phone;
using pav::testing::test::SendResult;

TEST(KeyNegoServerTest, ExchangeOverTheTransport) {
    orv::io::AsyncLoop loop;
    ServerPeer peer(loop);
    KeyNegoServer keyNego;
    keyNego.attach(peer);
    Phone phone(loop, "2A0000D4", "KEYNEGO");
    std::string const encryptionKey(32, '\x5A'), deviceAuthKey(32, '\x3C');
    pav::key_nego::Serx serx;
    std::string failed =
        Script()
            .step(
                "open", [&] { ASSERT_TRUE(phone.open()); }, [&] { return peer.connected(phone.pin); })
            .step(
                "nego",
                [&] {
                    std::string nego;
                    pav::key_nego::writeNego(pav::key_nego::Nego("bundle", keyNego.certificate()), nego);
                    EXPECT_EQ(SendResult::Ok, phone.send("", 1, nego));
                },
                [&] { return phone.inbound.size() == 1; })
            .step(
                "devy",
                [&] {
                    std::string const& bytes = phone.inbound[0].payload;
                    char const* position = bytes.data();
                    serx =
                        pav::key_nego::readSerx(position, bytes.data() + bytes.size(), boost::posix_time::seconds(60),
                                                std::int64_t(std::time(nullptr)), keyNego.certificate());
                    std::string devy;
                    pav::key_nego::writeDevy(pav::key_nego::Devy(encryptionKey, deviceAuthKey, serx.packetIntegrity,
                                                                 serx.shortTermPublicKey),
                                             devy);
                    EXPECT_EQ(SendResult::Ok, phone.send("", 2, devy));
                },
                [&] { return keyNego.keysOf(phone.pin) != nullptr; })
            .waitFor("reports", [&] { return phone.reports.size() == 2; })
            .run(loop);
    ASSERT_EQ("", failed) << keyNego.lastError();
    EXPECT_EQ(keyNego.shortTermKey(), serx.shortTermPublicKey);
    EXPECT_TRUE(serx.packetIntegrity);
    auto const* keys = keyNego.keysOf(phone.pin);
    EXPECT_EQ(encryptionKey, keys->encryptionKey);
    EXPECT_EQ(deviceAuthKey, keys->deviceAuthKey);
    EXPECT_TRUE(keys->packetIntegrity);
    for (auto const& report : phone.reports) EXPECT_EQ(DeliveryInfo::Delivered, report.type);
}

TEST(KeyNegoServerTest, RefusesOtherCertificatesAndDamagedDevys) {
    orv::io::AsyncLoop loop;
    ServerPeer peer(loop);
    KeyNegoServer keyNego;
    KeyNegoServer other(0x42);
    std::string nego;
    pav::key_nego::writeNego(pav::key_nego::Nego("bundle", other.certificate()), nego);
    EXPECT_TRUE(keyNego.answer("P", nego).empty());
    EXPECT_EQ("pav::testing::server::KeyNegoServer: Nego names another certificate", keyNego.lastError());

    std::string devy;
    pav::key_nego::writeDevy(pav::key_nego::Devy(std::string(32, 'k'), std::string(32, 'a'), 1, other.shortTermKey()),
                             devy);
    EXPECT_TRUE(keyNego.answer("P", devy).empty());
    EXPECT_EQ("pav::testing::server::KeyNegoServer: not a Nego nor a Devy", keyNego.lastError());
    EXPECT_EQ(nullptr, keyNego.keysOf("P"));
}
