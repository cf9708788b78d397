#include "runtime/navigator/NavigatorClient.h"
#include "runtime/navigator/PushMessage.h"

#include "platform/push/PushPayload.h"
#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/string/base64.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"

#include <gtest/gtest.h>

using orv::navigator::NavigatorClient;
using orv::navigator::PushMessage;
using pav::testing::Script;
using pav::testing::ScriptedService;

namespace {

char const* const path = "/pps/services/navigator/control";

std::string base64(std::string const& bytes) {
    std::string out;
    orv::string::base64::encode(out, bytes);
    return out;
}

std::string push(std::string const& data) { return "{\"action\":\"wm.action.PUSH\",\"data\":\"" + data + "\"}"; }

class NavigatorClientTest : public ::testing::Test {
protected:
    // Plays the frames to the client, one at a time, and waits for each to be handled.
    std::string play(std::vector<std::pair<std::string, std::string>> const& frames, std::function<bool()> done) {
        Script script;
        script.waitFor("join", [&] { return m_service.m_clients.size() == 1; });
        for (auto const& [msg, dat] : frames)
            script.step("post " + msg, [&, msg = msg, dat = dat] { m_service.post(msg, dat); }).pause(20);
        script.waitFor("handled", done);
        return script.run(m_loop);
    }

    pav::testing::WithoutStandIns m_withoutPush{"push"};
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    ScriptedService m_service{m_loop, path};
    std::vector<std::string> m_deleted;
    NavigatorClient m_client{m_loop, [this](std::string const& id) { m_deleted.push_back(id); }, path};
};

}  // namespace

TEST_F(NavigatorClientTest, ExitStopsTheLoop) {
    m_client.connect();
    zel::slog::SlogCapture capture;
    Script script;
    script.waitFor("join", [&] { return m_service.m_clients.size() == 1; })
        .step(
            "exit", [&] { m_service.post("exit", ""); }, [] { return false; });
    EXPECT_EQ("exit", script.run(m_loop, 5000)) << "the loop stops before the script ends";
    EXPECT_TRUE(capture.contains("Received exit from Navigator, stopping main loop"));
}

TEST_F(NavigatorClientTest, Deletions) {
    m_client.connect();
    zel::slog::SlogCapture capture;
    auto del = [](char const* source, char const* uri) {
        return std::string("{\"action\":\"wm.action.DELETE\",\"source_dname\":\"") + source + "\",\"uri\":\"" + uri +
               "\"}";
    };
    EXPECT_EQ("", play({{"invokeTarget", del("sys.pim.messages.app", "pav:conversation:1234")},
                        {"invokeTarget", del("sys.pim.messages.app", "pav:")},
                        {"invokeTarget", del("evil.sys.pim.messages.", "pav:1")},
                        {"invokeTarget", del("sys.pim.messages.x", "nocolon")},
                        {"invokeTarget", "{\"action\":\"wm.action.DELETE\"}"},
                        {"invokeTarget", "not json"}},
                       [&] { return capture.contains("as JSON"); }));
    EXPECT_EQ((std::vector<std::string>{"1234", ""}), m_deleted);
    EXPECT_TRUE(capture.contains("Received invokeTarget DELETE from unknown app=evil.sys.pim.messages.; ignoring"));
    EXPECT_TRUE(capture.contains("Received invokeTarget with no syncId in uri=nocolon; ignoring"));
    EXPECT_TRUE(capture.contains("Error parsing invokeTarget dat=(29 bytes) as JSON: orv::json::parser::no_such_key"));
    EXPECT_TRUE(capture.contains("Error parsing invokeTarget dat=(8 bytes) as JSON: orv::json::parser::invalid_json"));
}

TEST_F(NavigatorClientTest, PushMessagesGoToTheirService) {
    std::vector<std::string> got;
    m_client.registerPush("svc", [&](PushMessage const& m) {
        got.push_back(m.id + " " + std::string(reinterpret_cast<char const*>(m.data), std::size_t(m.dataLength)) + " " +
                      std::to_string(m.headers.size()));
    });
    m_client.connect();
    zel::slog::SlogCapture capture;
    using wm::communications::push::PushPayload;
    std::string const secret = "secret body";
    EXPECT_EQ(
        "",
        play({{"invokeTarget",
               push(base64(PushPayload::build("p1", {{"X-ORV-PUSH-SERVICE-ID", "svc"}, {"A", "b"}}, secret)))},
              {"invokeTarget", push(base64(PushPayload::build("p2", {{"X-ORV-PUSH-SERVICE-ID", "other"}}, secret)))},
              {"invokeTarget", push(base64(PushPayload::build("p3", {}, secret)))},
              {"invokeTarget", push(base64("no structure"))},
              {"invokeTarget", push("!!!")}},
             [&] { return capture.contains("Can't decode push message"); }));
    EXPECT_EQ((std::vector<std::string>{"p1 secret body 2"}), got);
    EXPECT_TRUE(
        capture.contains("Invoking push function for push id=p1 for serviceId=svc of size=11 with 2 header(s)"));
    EXPECT_TRUE(capture.contains("Ignoring push message id=p2 for unregistered serviceId=other"));
    EXPECT_TRUE(capture.contains("Ignoring push message id=p3 without X-ORV-PUSH-SERVICE-ID header"));
    EXPECT_TRUE(
        capture.contains("Received invalid push payload in id= (with size=12 after base64 decoding); ignoring"));
    EXPECT_TRUE(capture.contains("Can't decode push message base64=(3 bytes)"));
    for (auto const& text : capture.texts()) {
        EXPECT_EQ(std::string::npos, text.find(secret)) << "push data in the log: " << text;
        EXPECT_EQ(std::string::npos, text.find(base64(secret).substr(0, 8))) << "push data in the log: " << text;
    }
}

TEST_F(NavigatorClientTest, PushWithoutHandlersAndRegistrations) {
    zel::slog::SlogCapture capture;
    m_client.registerPush("never", {});
    EXPECT_FALSE(capture.contains("Deregistered"));
    m_client.registerPush("svc", [](PushMessage const&) {});
    m_client.registerPush("svc", [](PushMessage const&) {});
    EXPECT_FALSE(capture.contains("Deregistered"));
    m_client.registerPush("svc", {});
    EXPECT_TRUE(capture.contains("Deregistered push serviceId=svc"));
    m_client.connect();
    EXPECT_EQ("", play({{"invokeTarget", push(base64("x"))}, {"other", "{}"}},
                       [&] { return capture.contains("Ignoring unknown or unregistered msg=other: (2 bytes)"); }));
    EXPECT_TRUE(capture.contains("Ignoring unknown or unregistered msg=invokeTarget: "));
}
