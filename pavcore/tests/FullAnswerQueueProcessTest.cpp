// A burst of texts from A to B whose answers fill the queue in B's zeld toward the network: a proxy
// between B's zeld and the server makes every delivery's reference long (so are B's answers, which
// repeat it) and reads B's side slowly. Every text reaches B once and turns Delivered on A, without
// a restart.
#include "pavcore/tests/ChatPhones.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/LoopRunner.h"
#include "testing/server/ServerPeer.h"
#include "testing/server/StretchingProxy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace pav::test {
namespace {

class FullAnswerQueueProcessTest : public ChatPhones {
protected:
    static constexpr int total = 1000;

    FullAnswerQueueProcessTest() : m_proxy(m_loop, m_server.peer().path(), 50000, 1, 10) {
        m_server.peer().holdAsTheNetwork();
        m_b.setZeldVariable(zel::wmio::peer::environmentName, m_proxy.path());
        m_b.restartZeld();
        m_a.useZeld();
    }

    std::string zeldLog(CorePhone& phone) const {
        std::ifstream in(phone.zeld().folder() + "/zeld.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    pav::testing::server::StretchingProxy m_proxy;
};

TEST_F(FullAnswerQueueProcessTest, EveryTextOfTheBurstIsDeliveredOnce) {
    pav::testing::Script script;
    setupBoth(script);
    script.step(
        "chat", [&] { ASSERT_TRUE(startChat()); }, [&] { return m_a.saw("\"type\":\"conversation\""); });
    script.step(
        "the burst",
        [&] {
            for (int n = 1; n <= total; ++n) ASSERT_TRUE(sendText(m_a, text(n)));
        },
        [&] { return delivered(m_a.ui(Service::Core)) == std::size_t(total); });
    std::string const failed = script.run(m_loop, 600000);
    std::size_t const told = delivered(m_a.ui(Service::Core));
    std::string const log = zeldLog(m_b);
    bool const filled = log.find("the queue toward the network peer is full") != std::string::npos ||
                        log.find("the queue toward the network peer is past its limit") != std::string::npos;
    bool const dropped = log.find("dropping a socket whose answer failed") != std::string::npos;
    auto const count = [&log](std::string const& text) {
        std::size_t found = 0;
        for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++found;
        return found;
    };
    std::size_t const past = count("the queue toward the network peer is past its limit");
    std::size_t const drained = count("the queue toward the network peer has drained");
    std::string const went = "it went past its limit ";
    std::size_t const at = log.find(went);
    long const crossings = at == std::string::npos ? 0 : std::atol(log.c_str() + at + went.size());
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(0, m_b.stop());
    std::string const received = stored(m_b, true);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < received.size(); at = received.find('\n', at) + 1)
        lines.push_back(received.substr(at, received.find('\n', at) - at));
    std::set<std::string> const distinct(lines.begin(), lines.end());
    std::printf(
        "burst: %zu of %d Delivered on A, %zu received by B (%zu distinct); %zu stretched answers; "
        "queue full %s, socket dropped %s; past its limit told %zu times, drained %zu times (it went past %ld times)\n",
        told, total, lines.size(), distinct.size(), m_proxy.answers(), filled ? "yes" : "no", dropped ? "yes" : "no",
        past, drained, crossings);
    ASSERT_EQ("", failed) << logTail(m_b);
    EXPECT_TRUE(filled) << "the answers never filled the queue past its limit";
    // Told once each time it fills, however often it goes under and past its limit again before
    // it has drained; and once it has drained, how often that was.
    EXPECT_EQ(drained, past) << log.substr(0, 4000);
    EXPECT_EQ(std::size_t(total), lines.size());
    EXPECT_EQ(std::size_t(total), distinct.size());
    EXPECT_EQ(std::to_string(total) + "\n",
              m_a.query("select count(*) from TextMessages where IsInbound = 0 and Type = 0 and State = 4"));
    expectNoSanitizerReports();
}

}  // namespace
}  // namespace pav::test
