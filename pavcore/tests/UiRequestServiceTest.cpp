// The UI request service behind the UI PPS object of a private zeld: two UI clients write requests,
// bad ones end only themselves, answers reach the requester or every client.
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "pavcore/device/PpsServer.h"

#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace pav::test {
namespace {

using pav::testing::RawPeer;
using pav::testing::Script;

std::string const uiPath = "/pps/services/pavcore/pav";

class UiRequestServiceTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        m_profile = std::make_unique<data::Profile>(
            database(), orv::pin::Pin(localPin), "PAV_P2P", "", "java-1", 0, [](std::string const&) { return true; },
            [](int) {}, std::vector<std::string>{}, [] {}, [](data::Profile const&) {});
        orv::pps::ConnectionOptions options;
        options.deltaBufferSize = 2048;
        options.readsPerSpin = 15;
        m_server = std::make_unique<device::PpsServer>(
            m_loop, [this](std::string const& id, std::string const& json) { m_ui->receive(id, json); }, uiPath,
            orv::os::Permissions(0660, geteuid(), getegid()), options,
            [this](std::string const& id, int, int) { m_clients.push_back(id); }, [](std::string const&) {});
        m_ui = std::make_unique<core::UiVazozizur>(
            database(), *m_profile,
            [this](std::string const& text, std::string const& clientId) { m_server->send(text, clientId); });
    }
    void TearDown() override {
        m_server.reset();
        m_ui.reset();
        m_profile.reset();
    }
    static bool write(RawPeer& peer, std::string const& json) {
        return peer.write("msg::pav\ndat:json:" + json + "\n");
    }
    // The JSON texts that reached the client so far.
    static std::vector<std::string>& drain(RawPeer& peer, std::vector<std::string>& texts) {
        std::string const head = "@pav\nmsg::pav\ndat:json:";
        for (std::string frame = peer.read(0); frame != "<none>" && frame != "<end>"; frame = peer.read(0)) {
            EXPECT_EQ(0u, frame.rfind(head, 0)) << frame;
            texts.push_back(frame.substr(head.size(), frame.size() - head.size() - 1));
        }
        return texts;
    }

    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    std::unique_ptr<data::Profile> m_profile;
    std::unique_ptr<device::PpsServer> m_server;
    std::unique_ptr<core::UiVazozizur> m_ui;
    std::vector<std::string> m_clients;
};

TEST_F(UiRequestServiceTest, listRequestsAndBadInputOverTheUiObject) {
    zel::slog::SlogCapture log;
    ASSERT_TRUE(m_server->connected());
    RawPeer one(uiPath, O_RDWR), two(uiPath, O_RDWR);
    ASSERT_TRUE(one.ok());
    ASSERT_TRUE(two.ok());
    std::vector<std::string> atOne, atTwo;
    std::string const added =
        "{\"listAdd\":{\"type\":\"category\",\"elements\":[{\"id\":7,\"name\":\"Work\",\"canDelete\":true}]}}";
    Script script;
    script.waitFor("join", [&] { return m_clients.size() == 2; })
        .step(
            "bad input from one, then an add broadcast",
            [&] {
                for (char const* bad :
                     {"{\"requestListAll\":", "{}", "[1]", "{\"requestListAll\":7}", "{\"requestListAll\":{}}",
                      "{\"requestListAll\":{\"type\":3}}", "{\"contactRemove\":{\"uri\":\"pavpim://app/pcid/1\"}}",
                      "{\"noSuchRequest\":{\"token\":\"hunter2\"}}"})
                    ASSERT_TRUE(write(one, bad));
                ASSERT_TRUE(write(one,
                                  "{\"requestListAdd\":{\"type\":\"category\",\"elements\":[{\"id\":7,"
                                  "\"name\":\"Work\"},{\"id\":1,\"name\":\"Clash\"}]}}"));
            },
            [&] { return drain(one, atOne).size() == 1 && drain(two, atTwo).size() == 1; })
        .step(
            "the other client lists with id and cookie",
            [&] {
                EXPECT_EQ(added, atOne[0]);
                EXPECT_EQ(added, atTwo[0]);
                ASSERT_TRUE(write(two, "{\"requestListAll\":{\"type\":\"category\",\"id\":\"5\",\"cookie\":\"k\"}}"));
                ASSERT_TRUE(write(two,
                                  "{\"requestListElements\":{\"type\":\"global\",\"cookie\":\"k\","
                                  "\"elements\":[{\"name\":\"keepChatHistory\"}]}}"));
            },
            [&] { return drain(two, atTwo).size() == 5; });
    EXPECT_EQ("", script.run(m_loop));
    EXPECT_EQ(1u, drain(one, atOne).size());
    ASSERT_EQ(5u, atTwo.size());
    EXPECT_EQ("{\"listAll\":{\"type\":\"category\",\"id\":\"5\"}}", atTwo[1]);
    EXPECT_EQ(
        "{\"listChunk\":{\"type\":\"category\",\"id\":\"5\",\"elements\":[{\"id\":1,\"name\":\"General\","
        "\"canDelete\":false},{\"id\":7,\"name\":\"Work\",\"canDelete\":true}],\"last\":true}}",
        atTwo[2]);
    EXPECT_EQ("{\"listElements\":{\"type\":\"global\",\"cookie\":\"k\"}}", atTwo[3]);
    EXPECT_NE(std::string::npos, atTwo[4].find("\"keepChatHistory\"")) << atTwo[4];
    EXPECT_EQ(2, count("Categories"));
    EXPECT_TRUE(log.contains("pav::core::UiVazozizur: Ignoring unknown \"noSuchRequest\" message"));
    for (auto const& line : log.texts()) EXPECT_EQ(std::string::npos, line.find("hunter2")) << line;
}

}  // namespace
}  // namespace pav::test
