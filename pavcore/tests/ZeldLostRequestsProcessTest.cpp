// A request of the core to the server that went with a killed zeld (the daemon held it, or the
// answer it owed) is not left waiting for its time-out: once the transport is back the core sends
// it again, and the set-up the UI started ends. The test's server drops the first registration
// request as the dead daemon would have.
#include "pavcore/tests/ChatPhones.h"
#include "protocol/orv_im/NewRegistrationRequest.h"
#include "testing/LoopRunner.h"
#include "testing/server/Entry.h"

#include <gtest/gtest.h>

#include <string>

namespace pav::test {
namespace {

using pav::testing::server::Entry;

class ZeldLostRequestsProcessTest : public ChatPhones {};

TEST_F(ZeldLostRequestsProcessTest, ARegistrationLostWithTheDaemonGoesAgainOnceItIsBack) {
    int registrations = 0;
    m_server.peer().setSendHook([&](Entry const& entry) {
        if (entry.pin != m_a.pin() || !entry.orvIm ||
            entry.orvIm->messageType != orv::orv_im::NewRegistrationRequest::st_typeCode)
            return false;
        // The first is lost: neither the server's answer nor the transport's report comes.
        return ++registrations == 1;
    });
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a}, {Service::Core});
    script
        .step(
            "A's user starts the set-up; its registration is lost",
            [&] { ASSERT_TRUE(m_a.ui(Service::Core).request(pav::testing::phone::request("setupSkip"))); },
            [&] { return registrations == 1; })
        .step("A's zeld killed and started again", [&] {
            m_a.killZeld();
            m_a.startZeld();
            m_a.publishPlatformData();
        });
    // The client of this start of the service.
    auto const ui = [this]() -> UiClient& { return m_a.ui(Service::Core); };
    // The UI's object went with the daemon: the UI reads the set-up's state once it is served again,
    // as a UI that connects again does (the set-up may have ended while no UI was there to hear it).
    script
        .waitFor(
            "A's UI asks for its set-up state once A serves it again",
            [&] {
                return ui().request(
                    R"({"requestListElements":{"type":"global","elements":[{"name":"setupState"}],"cookie":"again"}})");
            })
        .waitFor("A's set-up ends", [&] { return ui().saw("\"state\":\"Success\""); });
    std::string const stuck = script.run(m_loop, 120000);
    ASSERT_EQ("", stuck) << logTail(m_a);
    EXPECT_EQ(2, registrations);
    EXPECT_EQ(0, m_a.stop()) << m_a.output(Service::Core);
}

}  // namespace
}  // namespace pav::test
