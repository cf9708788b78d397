#include "runtime/ccl/Client.h"
#include "runtime/ccl/Event.h"
#include "runtime/ccl/exceptions.h"

#include "platform/ccl/CclRecorder.h"
#include "platform/ccl/ccl.h"
#include "platform/slog/SlogCapture.h"

#include <gtest/gtest.h>

using orv::ccl::Client;
using orv::ccl::Event;
using zel::ccl::Recorder;

namespace {

class CclTest : public ::testing::Test {
protected:
    void SetUp() override { Recorder::reset(); }
    void TearDown() override { Recorder::reset(); }
    Recorder& recorder() { return Recorder::instance(); }
};

std::string what(std::function<void()> const& call) {
    try {
        call();
    } catch (orv::ccl::exception const& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST_F(CclTest, ClientRegistersWhenEnabled) {
    zel::slog::SlogCapture capture;
    {
        Client client("sys.pav.pavcore", "1.0.0.0", true);
        EXPECT_TRUE(client.handle());
        EXPECT_TRUE(capture.contains("orv::ccl::Client: Enabled"));
    }
    EXPECT_EQ((std::vector<std::string>{"sys.pav.pavcore 1.0.0.0"}), recorder().inits);
    EXPECT_EQ((std::vector<std::string>{"sys.pav.pavcore"}), recorder().shutdowns);
    EXPECT_TRUE(capture.contains("orv::ccl::Client: Destroyed"));
}

TEST_F(CclTest, DisabledOrRefusedClientStillMakesEvents) {
    zel::slog::SlogCapture capture;
    Client disabled("pavcontact", "1.0.0.0", false);
    EXPECT_TRUE(recorder().inits.empty());
    EXPECT_TRUE(capture.contains("orv::ccl::Client: Disabled"));
    EXPECT_FALSE(capture.contains("Couldn't connect to CCL"));
    recorder().failInit = true;
    Client refused("pavmessage", "1.0.0.0", true);
    EXPECT_FALSE(refused.handle());
    EXPECT_TRUE(capture.contains("orv::ccl::Client: Couldn't connect to CCL"));
    Event(refused, "e").add("k", "v").emit();
    ASSERT_EQ(1u, recorder().emitted.size());
    EXPECT_EQ("", recorder().emitted[0].appId);
}

TEST_F(CclTest, EventKeysInOrderWithThePathFirst) {
    Client client("pavmessage", "1.2.3.4", true);
    Event(client, "sent", std::string("/chat/send")).add("type", "text", 1).add("count", std::string("3"), 3).emit();
    Event(client.handle(), "liable").emitCorporateLiable();
    ASSERT_EQ(2u, recorder().emitted.size());
    auto const& sent = recorder().emitted[0];
    EXPECT_EQ("custom", sent.kind);
    EXPECT_EQ("pavmessage", sent.appId);
    EXPECT_EQ("sent", sent.name);
    ASSERT_EQ(3u, sent.keys.size());
    EXPECT_EQ("eventPath", sent.keys[0].key);
    EXPECT_EQ("/chat/send", sent.keys[0].value);
    EXPECT_EQ(0, sent.keys[0].flags);
    EXPECT_EQ("text", sent.keys[1].value);
    EXPECT_EQ(1, sent.keys[1].flags);
    EXPECT_EQ(3, sent.keys[2].flags);
    EXPECT_EQ("corporateliable", recorder().emitted[1].kind);
    EXPECT_EQ(recorder().keysCreated, recorder().keysDeleted);
}

TEST_F(CclTest, TimestampKeysAreEmulated) {
    zel::slog::SlogCapture capture;
    Client client("pavcore", "1", true);
    Event(client, "e").addCorporateLiableTime("at", 0).addCorporateLiableTime("later", 1700000000).emit();
    ASSERT_EQ(1u, recorder().emitted.size());
    auto const& keys = recorder().emitted[0].keys;
    ASSERT_EQ(2u, keys.size());
    EXPECT_EQ("1970/01/01 00:00:00", keys[0].value);
    EXPECT_EQ(0, keys[0].flags);
    EXPECT_EQ("2023/11/14 22:13:20", keys[1].value);
}

TEST_F(CclTest, FilteredEventsAreNoError) {
    zel::slog::SlogCapture capture;
    Client client("pavcore", "1", true);
    recorder().emitResult = CCL_EVENT_FILTERED;
    Event(client, "quiet").emit();
    Event(client, "quieter").emitCorporateLiable();
    EXPECT_TRUE(capture.contains("orv:ccl::Event: Event quiet not emitted by filter"));
    EXPECT_TRUE(capture.contains("orv:ccl::Event: Corporate liable event quieter not emitted by filter"));
}

TEST_F(CclTest, FailuresNameTheEvent) {
    Client client("pavcore", "1", true);
    recorder().emitResult = -7;
    EXPECT_EQ("orv::ccl::ccl_error: Can't emit CCL event e error=-7", what([&] { Event(client, "e").emit(); }));
    EXPECT_EQ("orv::ccl::ccl_error: Can't emit CCL corporate liable event e error=-7",
              what([&] { Event(client, "e").emitCorporateLiable(); }));
    recorder().addResult = -1;
    EXPECT_EQ("orv::ccl::ccl_error: Can't add CCL key k to e", what([&] { Event(client, "e").add("k", "v"); }));
    EXPECT_EQ("orv::ccl::ccl_error: Can't add CCL timestamp key t to e",
              what([&] { Event(client, "e").addCorporateLiableTime("t", 0); }));
    EXPECT_EQ("orv::ccl::ccl_error: Can't add CCL key eventPath to e",
              what([&] { Event(client, "e", std::string("/p")); }));
    recorder().failKeysCreate = true;
    EXPECT_EQ("orv::ccl::ccl_error: Can't create CCL event e", what([&] { Event(client, "e"); }));
    EXPECT_EQ(recorder().keysCreated, recorder().keysDeleted);
}
