// Navigator requests and their replies, with the test playing the navigator's object.
#include "pavcore/device/NavigatorBackground.h"

#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/pps/Attribute.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"

#include <gtest/gtest.h>

namespace {

using orv::pps::Attribute;
using pav::device::NavigatorBackground;
using pav::testing::Script;
using pav::testing::ScriptedService;

std::string const path = "/pps/system/navigator/background";

class NavigatorBackgroundTest : public ::testing::Test {
protected:
    NavigatorBackgroundTest() : m_service(m_loop, path), m_navigator(m_loop, path) { m_navigator.connect(); }
    std::function<bool()> received(std::size_t count) {
        return [this, count] { return m_service.m_received.size() >= count; };
    }
    std::string client() const { return m_service.m_clients.at(0); }

    pav::testing::WithoutStandIns m_without{"navigator"};
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    ScriptedService m_service;
    NavigatorBackground m_navigator;
    std::vector<std::string> m_results;
    zel::slog::SlogCapture m_log;
    NavigatorBackground::Callback record(std::string name) {
        return [this, name](bool ok) { m_results.push_back(name + (ok ? ":ok" : ":failed")); };
    }
};

TEST_F(NavigatorBackgroundTest, RequestsAndReplies) {
    Script script;
    script.waitFor("join", [&] { return m_service.m_clients.size() == 1; })
        .step(
            "requests",
            [&] {
                EXPECT_TRUE(m_navigator.launchApp("sys.app.one"));
                EXPECT_TRUE(m_navigator.launchApp(""));
                EXPECT_TRUE(m_navigator.launchSetup());
                EXPECT_TRUE(m_navigator.launchBazaarly("123", record("first")));
                EXPECT_TRUE(m_navigator.launchBazaarly("0456", record("second")));
            },
            received(5))
        .step(
            "replies",
            [&] {
                m_service.answer(client(), {Attribute("res", "invokeTarget"), Attribute("id", "x2")});
                m_service.answer(client(), {Attribute("res", "launchApp"), Attribute("id", "2")});
                m_service.answer(client(), {Attribute("res", "invokeTarget"), Attribute("id", "2"),
                                            Attribute("err", "no such content")});
                m_service.answer(client(), {Attribute("res", "invokeTarget"), Attribute("id", "1")});
                m_service.answer(client(), {Attribute("res", "invokeTarget"), Attribute("id", "1")});
            },
            [&] { return m_results.size() == 2; })
        .pause(50);
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ((std::vector<std::string>{"second:failed", "first:ok"}), m_results);
    EXPECT_TRUE(m_log.contains("]: Ignoring response with invalid id=x2"));
    EXPECT_TRUE(m_log.contains("]: Failed to launch Bazaarly err=no such content"));
    struct Expected {
        char const* msg;
        char const* encoding;
        char const* dat;
        char const* id;
    } const expected[] = {
        {"launchApp", "", "sys.app.one", ""},
        {"launchApp", "", "", ""},
        {"invokeTarget", "json",
         "{\"target\":\"sys.pav\",\"action\":\"wm.action.SETUP\",\"type\":\"application/vnd.wintermoss.pav.platform\"}",
         ""},
        {"invokeTarget", "json",
         "{\"target\":\"sys.bazaarly\",\"action\":\"wm.action.OPEN\",\"mimetype\":\"text/html\",\"uri\":"
         "\"bazaarly://content/123\"}",
         "1"},
        {"invokeTarget", "json",
         "{\"target\":\"sys.bazaarly\",\"action\":\"wm.action.OPEN\",\"mimetype\":\"text/html\",\"uri\":"
         "\"bazaarly://content/0456\"}",
         "2"},
    };
    ASSERT_EQ(5u, m_service.m_received.size());
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(expected[i].msg, m_service.m_received[i].msg) << i;
        EXPECT_EQ(expected[i].encoding, m_service.m_received[i].datEncoding) << i;
        EXPECT_EQ(expected[i].dat, m_service.m_received[i].dat) << i;
        EXPECT_EQ(expected[i].id, m_service.m_received[i].id) << i;
    }
}

TEST_F(NavigatorBackgroundTest, StoreIdsOtherThanDigitsAreRefused) {
    for (std::string id : {"", "12a", "1/../../x", "1?x=2", "%31", " 1", "1\n"})
        EXPECT_FALSE(m_navigator.launchBazaarly(id, record(id))) << id;
    Script script;
    script.waitFor("join", [&] { return m_service.m_clients.size() == 1; })
        .step(
            "a good one after", [&] { EXPECT_TRUE(m_navigator.launchBazaarly("7", record("7"))); }, received(1));
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ("1", m_service.m_received.at(0).id) << "refused requests take no id";
    EXPECT_TRUE(m_results.empty());
}

TEST_F(NavigatorBackgroundTest, LostConnectionFailsEveryPendingRequestInOrder) {
    Script script;
    script.waitFor("join", [&] { return m_service.m_clients.size() == 1; })
        .step(
            "two pending",
            [&] {
                m_navigator.launchBazaarly("1", record("a"));
                m_navigator.launchBazaarly("2", record("b"));
            },
            received(2))
        .step(
            "navigator goes away", [&] { m_service.drop(); }, [&] { return m_results.size() == 2; });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ((std::vector<std::string>{"a:failed", "b:failed"}), m_results);
}

TEST_F(NavigatorBackgroundTest, WritesWhileClosedFailWithoutCallback) {
    NavigatorBackground closed(m_loop, path);  // never connected
    EXPECT_FALSE(closed.launchApp("x"));
    EXPECT_FALSE(closed.launchSetup());
    EXPECT_FALSE(closed.launchBazaarly("1", record("never")));
    EXPECT_TRUE(m_log.contains("]: Failed to launch app dname=x"));
    EXPECT_TRUE(m_log.contains("]: Failed to launch Bazaarly: {"));
    EXPECT_TRUE(m_results.empty());
}

}  // namespace
