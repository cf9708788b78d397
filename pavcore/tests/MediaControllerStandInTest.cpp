// The media controller client on zeld's own media controller: a player (here a plain writer)
// plays a track, and the client, subscribed, hands it on after the settle delay.
#include "pavcore/device/MediaControllerClient.h"

#include "pavcore/tests/ManualTimers.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>

namespace pav::test {
namespace {

TEST(MediaControllerStandInTest, AWrittenTrackReachesTheSubscribedClient) {
    pav::testing::ZeldProcess zeld;
    orv::io::AsyncLoop loop;
    auto timers = std::make_shared<ManualTimers>(loop);
    std::vector<std::string> sent;
    device::MediaControllerClient client(
        loop,
        [&](boost::optional<core::Media> const& media) {
            sent.push_back(media ? media->artist + "|" + media->track + "|" + std::to_string(int(media->state)) : "-");
        },
        5, 30, orv::pps::Path(device::MediaControllerClient::st_path));
    client.setTimers(timers);
    pav::testing::Script script;
    script
        .step(
            "subscribe", [&] { client.subscribe(); }, [&] { return client.subscribed(); })
        .step(
            "play",
            [&] {
                pav::testing::RawPeer player(device::MediaControllerClient::st_path, O_WRONLY);
                ASSERT_TRUE(player.ok());
                ASSERT_TRUE(player.write(
                    "msg::md_update\ndat:json:{\"artist\":\"Kraftwerk\",\"track\":\"Tour\",\"duration\":264000}\n"));
                ASSERT_TRUE(player.write("msg::m_state\ndat::playing\n"));
            },
            [&] { return timers->pending().size() == 1; });
    ASSERT_EQ("", script.run(loop));
    timers->advanceSeconds(5);
    EXPECT_EQ(std::vector<std::string>{"Kraftwerk|Tour|0"}, sent);
}

}  // namespace
}  // namespace pav::test
