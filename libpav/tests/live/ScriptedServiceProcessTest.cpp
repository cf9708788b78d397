// The UI's pipe against the frames a real zeld delivers, the service's side played by the test: an
// ordinary change, two messages in one "dat", undecodable text, the purge of a stalled reader, the
// service dropping and serving its object again, and zeld itself going away.
#include "QtSteps.h"
#include "UiPipe.h"
#include "iface/tests/support.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>

namespace pav {
namespace {

using test::afterUiEvents;
using test::UiPipe;

class ScriptedServiceProcessTest : public ::testing::Test {
protected:
    ScriptedServiceProcessTest() { PPSManager::setRetrySpeedUp(10); }
    ~ScriptedServiceProcessTest() override { PPSManager::setRetrySpeedUp(1); }

    // The service's message to the UI's client.
    bool say(const std::string& json) {
        return !m_service->m_clients.empty() &&
               m_service->answer(m_service->m_clients.back(),
                                 {orv::pps::Attribute("msg", "pav"), orv::pps::Attribute("dat", "json", json)});
    }
    bool zeldLogged(const std::string& piece) const {
        std::ifstream in(m_zeld.folder() + "/zeld.log");
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return log.find(piece) != std::string::npos;
    }
    void serve() {
        m_service = std::make_unique<pav::testing::ScriptedService>(m_loop, "/pps/services/pavcore/pav");
        m_service->setRetryDelay(boost::posix_time::milliseconds(50));
    }

    orv::io::AsyncLoop m_loop;
    pav::testing::ZeldProcess m_zeld;
    std::unique_ptr<pav::testing::ScriptedService> m_service;
    iface::testing::LogCapture m_log;
};

TEST_F(ScriptedServiceProcessTest, FramesAsZeldDeliversThem) {
    std::unique_ptr<UiPipe> pipe;
    std::unique_ptr<test::Recorder> heard;
    std::size_t clients = 0;
    const std::string filler(30000, 'f');
    pav::testing::Script script;
    script
        .step(
            "the service serves its object and the UI's pipe connects",
            [&] {
                serve();
                pipe = std::make_unique<UiPipe>();
                heard = std::make_unique<test::Recorder>(**pipe, QStringList{"hello", "first", "second", "filler"});
            },
            afterUiEvents([&] { return pipe->connected() && !m_service->m_clients.empty(); }))
        .step(
            "\"@pav\": an ordinary change", [&] { ASSERT_TRUE(say(R"({"hello":{"a":"1"}})")); },
            afterUiEvents([&] { return heard->heard == QStringList({"hello(1)"}); }))
        .step(
            "two members in \"dat\": the first is the message",
            [&] { ASSERT_TRUE(say(R"({"first":{"a":"2"},"second":{"a":"3"}})")); },
            afterUiEvents([&] { return heard->heard.size() == 2; }))
        .step(
            "undecodable text: logged by its header and size",
            [&] { ASSERT_TRUE(say(R"({"hello":{"a":"secret text")")); },
            afterUiEvents([&] { return m_log.has("pav: Unable to parse invalid PPS object: @pav ("); }))
        .step(
            "a stalled reader: zeld purges its queue",
            [&] {
                // The UI reads nothing until zeld has purged.
                for (int i = 0; i < 60; ++i) ASSERT_TRUE(say(R"({"filler":{"b":")" + filler + R"("}})"));
            },
            [&] { return zeldLogged("purging the queue of a reader of /pps/services/pavcore/pav"); })
        .step("\"|@pav\": the UI resynchronises", {},
              afterUiEvents([&] { return pipe->resynchs().contains("__RESYNCH__ |@pav"); }))
        .step(
            "\"-@pav\": the service drops its object, the pipe opens it again",
            [&] {
                EXPECT_TRUE(
                    m_log.has("pav: PPS Object was purged. Too many pending messages and buffer had to be cleared."));
                clients = m_service->m_clients.size();
                m_service->drop();
            },
            afterUiEvents([&] { return pipe->connections.contains("down") && pipe->connected(); }))
        .step(
            "\"+@pav\": the service serves it again, the UI resynchronises", [&] { m_service->connect(); },
            afterUiEvents([&] {
                return pipe->resynchs().contains("__RESYNCH__ +@pav") && m_service->m_clients.size() > clients;
            }))
        .step(
            "end of stream: zeld stops, the pipe retries",
            [&] {
                EXPECT_EQ(heard->heard.mid(0, 2), QStringList({"hello(1)", "first(2)"}));
                m_log.lines.clear();
                EXPECT_EQ(m_zeld.stop(), 0);
            },
            afterUiEvents([&] { return !pipe->connected() && UiPipe::retries(m_log.lines).size() >= 2; }))
        .step(
            "zeld and the service come back: the pipe opens the object again",
            [&] {
                m_zeld.start();
                pipe->connections.clear();
            },
            afterUiEvents([&] { return pipe->connected(); }));
    ASSERT_EQ(script.run(m_loop, 60000), "") << m_log.lines.join('\n').toStdString();
    EXPECT_TRUE(m_log.has("pav: Read 0 bytes from PPS") || m_log.has("pav: Error reading from PPS channel."))
        << m_log.lines.join('\n').toStdString();
    EXPECT_TRUE(m_log.has("pav: Failed to open PPS channel. Error: Connection refused"));
    EXPECT_FALSE(m_log.has("secret")) << m_log.lines.join('\n').toStdString();
    EXPECT_EQ(pipe->connections, QStringList({"up"}));
}

}  // namespace
}  // namespace pav
