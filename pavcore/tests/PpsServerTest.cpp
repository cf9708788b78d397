// The UI PPS server against a private zeld, with plain PPS opens as the UI clients.
#include "pavcore/device/PpsServer.h"

#include "pavcore/device/PpsServerSettings.h"
#include "pavcore/tests/ServiceConfig.h"

#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/log/SlogHelper.h"
#include "testing/LoopRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>

namespace pav::test {
namespace {

using device::PpsServer;
using device::PpsServerSettings;
using pav::testing::RawPeer;
using pav::testing::Script;

std::string const uiPath = "/pps/services/pavcore/pav";

orv::pps::ConnectionOptions options(std::uint32_t deltaBufferSize, std::uint32_t readsPerSpin) {
    orv::pps::ConnectionOptions o;
    o.deltaBufferSize = deltaBufferSize;
    o.readsPerSpin = readsPerSpin;
    return o;
}

class PpsServerTest : public ::testing::Test {
protected:
    PpsServerTest() : m_threshold(orv::log::detail::SlogHelper::m_logThreshold) { orv::log::detail::setThreshold(7); }
    ~PpsServerTest() override { orv::log::detail::setThreshold(m_threshold); }

    std::unique_ptr<PpsServer> server(std::string const& path, orv::pps::ConnectionOptions const& o,
                                      unsigned mode = 0660) {
        auto s = std::make_unique<PpsServer>(
            m_loop, [this](std::string const& id, std::string const& json) { m_received.push_back(id + " " + json); },
            path, orv::os::Permissions(mode, geteuid(), getegid()), o,
            [this](std::string const& id, int group, int pid) {
                m_connected.push_back(id);
                EXPECT_EQ(int(getegid()), group);
                EXPECT_EQ(int(getpid()), pid);
            },
            [this](std::string const& id) { m_disconnected.push_back(id); });
        s->setRetryDelay(boost::posix_time::milliseconds(20));
        return s;
    }

    // Frames that reached the raw client so far.
    static std::vector<std::string> drain(RawPeer& peer, std::vector<std::string>& frames) {
        for (std::string frame = peer.read(0); frame != "<none>" && frame != "<end>"; frame = peer.read(0))
            frames.push_back(frame);
        return frames;
    }

    int m_threshold;
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    std::vector<std::string> m_received, m_connected, m_disconnected;
};

TEST_F(PpsServerTest, TwoUiClientsThroughTheEnvelope) {
    zel::slog::SlogCapture log;
    auto ui = server(uiPath, options(2048, 15));
    ASSERT_TRUE(ui->connected());
    EXPECT_TRUE(log.contains(uiPath + "?server,cred,backlog=2048"));
    RawPeer one(uiPath, O_RDWR), two(uiPath, O_RDWR);
    ASSERT_TRUE(one.ok());
    ASSERT_TRUE(two.ok());
    std::vector<std::string> atOne, atTwo;
    std::string const json = "{\"textMessage\":{\"text\":\"h\\u00e9 \xc3\xa9 :: \\\"q\\\"\",\"to\":[]}}";
    std::string const notJson = "not json at all";
    Script script;
    script.waitFor("join", [&] { return m_connected.size() == 2; })
        .step(
            "requests",
            [&] {
                ASSERT_TRUE(one.write("msg::pav\ndat:json:" + json + "\n"));
                ASSERT_TRUE(two.write("msg::pav\ndat:json:" + notJson + "\nid::5\n"));
            },
            [&] { return m_received.size() == 2; })
        .step(
            "dropped envelopes",
            [&] {
                // The two clients' requests may arrive in either order.
                std::vector<std::string> expected{m_connected[0] + " " + json, m_connected[1] + " " + notJson};
                std::vector<std::string> received = m_received;
                std::sort(expected.begin(), expected.end());
                std::sort(received.begin(), received.end());
                EXPECT_EQ(expected, received);
                ASSERT_TRUE(one.write("msg::PAV\ndat:json:{\"setup\":{\"password\":\"hunter2\"}}\n"));
                ASSERT_TRUE(one.write("msg::pav\ndat:b64:e30=\n"));
                ASSERT_TRUE(one.write("msg::pav\ndat::{}\n"));
                ASSERT_TRUE(one.write("msg::pav\ndat:json:{\"after\":{}}\n"));
            },
            [&] { return m_received.size() == 3; })
        .step(
            "broadcast",
            [&] {
                EXPECT_EQ(m_connected[0] + " {\"after\":{}}", m_received[2]);
                EXPECT_EQ(PpsServer::SendResult::Sent, ui->send("{\"all\":{}}", ""));
                EXPECT_EQ(PpsServer::SendResult::Sent, ui->send("{\"two\":{}}", m_connected[1]));
            },
            [&] { return drain(one, atOne).size() == 1 && drain(two, atTwo).size() == 2; })
        .step(
            "a client leaves", [&] { one.close(); }, [&] { return m_disconnected.size() == 1; })
        .step(
            "nothing for the client that left",
            [&] {
                EXPECT_EQ(m_connected[0], m_disconnected[0]);
                EXPECT_EQ(PpsServer::SendResult::NoRecipient, ui->send("{\"gone\":{}}", m_connected[0]));
                EXPECT_EQ(PpsServer::SendResult::Sent, ui->send("{\"rest\":{}}", ""));
            },
            [&] { return drain(two, atTwo).size() == 3; });
    EXPECT_EQ("", script.run(m_loop));
    EXPECT_EQ(std::vector<std::string>{"@pav\nmsg::pav\ndat:json:{\"all\":{}}\n"}, atOne);
    EXPECT_EQ(
        (std::vector<std::string>{"@pav\nmsg::pav\ndat:json:{\"all\":{}}\n", "@pav\nmsg::pav\ndat:json:{\"two\":{}}\n",
                                  "@pav\nmsg::pav\ndat:json:{\"rest\":{}}\n"}),
        atTwo);
    std::string const prefix = "pav::device::PpsServer[";
    auto logged = [&](std::string const& text) {
        for (auto const& line : log.texts())
            if (line.rfind(prefix, 0) == 0 && line.find("]: " + text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("Ignoring unexpected message type=\"PAV\": size=32"));
    EXPECT_TRUE(
        logged("Message type=\"pav\" received specified incorrect encoding; expecting=\"json\", received=\"b64\""));
    EXPECT_TRUE(
        logged("Message type=\"pav\" received specified incorrect encoding; expecting=\"json\", received=\"\""));
    EXPECT_TRUE(logged("Sending message to " + m_connected[1] + ":\n{\"two\":{}}"));
    EXPECT_TRUE(logged("Sending message:\n{\"all\":{}}"));
    for (auto const& line : log.texts()) EXPECT_EQ(std::string::npos, line.find("hunter2")) << line;
}

TEST_F(PpsServerTest, LosingTheObjectDisconnectsEveryClientOnce) {
    auto ui = server(uiPath, options(2048, 15));
    RawPeer one(uiPath, O_RDWR), two(uiPath, O_RDWR), three(uiPath, O_RDWR);
    Script script;
    script.waitFor("join", [&] { return m_connected.size() == 3; })
        .step(
            "zeld goes", [&] { m_zeld.stop(); }, [&] { return m_disconnected.size() == 3 && !ui->connected(); })
        .step(
            "zeld comes back", [&] { m_zeld.start(); }, [&] { return ui->connected(); })
        .pause(30);
    EXPECT_EQ("", script.run(m_loop));
    std::sort(m_connected.begin(), m_connected.end());
    std::sort(m_disconnected.begin(), m_disconnected.end());
    EXPECT_EQ(m_connected, m_disconnected);
}

TEST_F(PpsServerTest, ZeroReadsPerSpinReadsOneFramePerTurn) {
    zel::slog::SlogCapture log;
    auto ui = server(uiPath, options(2048, 0));
    RawPeer client(uiPath, O_RDWR);
    Script script;
    script.waitFor("join", [&] { return m_connected.size() == 1; })
        .step(
            "three requests",
            [&] {
                for (int i = 0; i < 3; ++i)
                    ASSERT_TRUE(client.write("msg::pav\ndat:json:{\"n\":" + std::to_string(i) + "}\n"));
            },
            [&] { return m_received.size() == 3; });
    EXPECT_EQ("", script.run(m_loop));
    EXPECT_TRUE(log.contains("Read limit of 1 frames per spin"));
    EXPECT_EQ(m_connected[0] + " {\"n\":2}", m_received[2]);
}

TEST_F(PpsServerTest, ThreeObjectsOpenWithTheirOwnSettings) {
    zel::slog::SlogCapture log;
    // A mode without write access keeps clients out, which shows that each mode was applied.
    auto const c = config({"--pps.platform.mode=0440", "--pps.platform.deltaBufferSize=1024",
                           "--pps.internal.deltaBufferSize=512", "--pps.pav.readsPerSpin=0"});
    std::vector<std::unique_ptr<PpsServer>> servers;
    for (auto object :
         {PpsServerSettings::Object::Ui, PpsServerSettings::Object::Platform, PpsServerSettings::Object::Internal}) {
        auto const s = PpsServerSettings::read(c, object);
        servers.push_back(server(s.path.path(), s.options, s.permissions.m_mode));
        EXPECT_TRUE(servers.back()->connected());
    }
    EXPECT_TRUE(log.contains(uiPath + "?server,cred,backlog=2048"));
    EXPECT_TRUE(log.contains("/pps/services/pavcore/platform?server,cred,backlog=1024"));
    EXPECT_TRUE(log.contains("/pps/services/pavcore/internal?server,cred,backlog=512"));
    EXPECT_EQ(EACCES, RawPeer("/pps/services/pavcore/platform", O_RDWR).error());
    RawPeer ui(uiPath, O_RDWR), app("/pps/services/pavcore/internal", O_RDWR);
    ASSERT_TRUE(ui.ok());
    ASSERT_TRUE(app.ok());
    Script script;
    script.waitFor("join", [&] { return m_connected.size() == 2; })
        .step(
            "one request each",
            [&] {
                ASSERT_TRUE(app.write("msg::pav\ndat:json:{\"e\":1}\n"));
                for (int i = 0; i < 3; ++i)
                    ASSERT_TRUE(ui.write("msg::pav\ndat:json:{\"n\":" + std::to_string(i) + "}\n"));
            },
            [&] { return m_received.size() == 4; });
    EXPECT_EQ("", script.run(m_loop));
    bool uiReadOne = false;
    for (auto const& line : log.texts())
        uiReadOne |= line.find(uiPath + "?server") != std::string::npos &&
                     line.find("Read limit of 1 frames per spin") != std::string::npos;
    EXPECT_TRUE(uiReadOne) << "a configured 0 reads one frame per turn";
}

TEST_F(PpsServerTest, EmptyCallbacksIgnoreEvents) {
    PpsServer bare(m_loop, {}, "/pps/services/pavcore/bare", orv::os::Permissions(0660, geteuid(), getegid()),
                   options(2048, 1));
    RawPeer client("/pps/services/pavcore/bare", O_RDWR);
    Script script;
    script.waitFor("join", [&] { return bare.clients().size() == 1; })
        .step("a request", [&] { ASSERT_TRUE(client.write("msg::pav\ndat:json:{}\n")); })
        .pause(30)
        .step(
            "leave", [&] { client.close(); }, [&] { return bare.clients().empty(); });
    EXPECT_EQ("", script.run(m_loop));
}

}  // namespace
}  // namespace pav::test
