// A UI client floods phone A's service with texts while delivery reports of earlier texts wait:
// the service's loop takes the reports as it goes through the UI's requests, not after them.
#include "pavcore/tests/ChatPhones.h"
#include "protocol/orv_im/TextMessage.h"
#include "testing/LoopRunner.h"
#include "testing/server/Entry.h"
#include "testing/server/Report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

namespace pav::test {
namespace {

using pav::testing::server::Entry;
using pav::testing::server::Report;

class UiBurstProcessTest : public ChatPhones {
protected:
    // The server answers A's texts to B itself, holding the reports while asked to.
    void answerTexts() {
        m_server.peer().setSendHook([this](Entry const& entry) {
            if (entry.pin != m_a.pin() || entry.to() != std::vector<std::string>{m_b.pin()} || !entry.orvIm ||
                entry.orvIm->messageType != orv::orv_im::TextMessage::st_typeCode)
                return false;
            if (m_holding)
                m_held.push_back(entry);
            else
                m_server.peer().report(entry, Report::Delivered());
            return true;
        });
    }
    void release() {
        m_holding = false;
        for (Entry const& entry : m_held) m_server.peer().report(entry, Report::Delivered());
        m_held.clear();
    }

    bool m_holding = true;
    std::vector<Entry> m_held;
};

// The transport's window of texts (10) waits for its reports while 200 more texts queue on the UI
// object: the service, stopped meanwhile, finds both once it goes on. Once it has handled the first
// report it handles the other nine within three loop turns' worth of UI requests (15 a turn), where
// one report a turn left them waiting behind 135 requests. Two turns take them all unless the
// batch's time bound passes amid the reports' turn: the rest then wait for the next. How many
// requests come before the first report is the machine's: the transport's thread hands the reports
// on when it gets to run.
TEST_F(UiBurstProcessTest, DeliveryReportsAreTakenWhileTheUiFloodsTheService) {
    int const window = 10;
    int const burst = 200;
    answerTexts();
    pav::testing::Script script;
    setupBoth(script, false);
    script.step(
        "texts in flight",
        [&] {
            ASSERT_TRUE(startChat());
            for (int n = 1; n <= window; ++n) ASSERT_TRUE(sendText(m_a, text(n)));
        },
        [&] { return m_held.size() == std::size_t(window); });
    script.step("stopped", [&] {
        ASSERT_EQ(0, ::kill(m_a.pid(Service::Core), SIGSTOP));
        for (int n = window + 1; n <= window + burst; ++n) ASSERT_TRUE(sendText(m_a, text(n)));
        release();
    });
    // zeld passes the reports and the requests on to the stopped service.
    script.pause(300);
    script.step(
        "continued", [&] { ASSERT_EQ(0, ::kill(m_a.pid(Service::Core), SIGCONT)); },
        [&] {
            return delivered(m_a.ui(Service::Core)) == std::size_t(window + burst) &&
                   told(m_a.ui(Service::Core), "listAdd").size() == std::size_t(window + burst);
        });
    ASSERT_EQ("", script.run(m_loop, 120000)) << logTail(m_a);

    // The burst's requests the service took between the first and the last report of the window.
    std::string const log = m_a.log();
    std::size_t reports = 0, requests = 0, beforeFirst = 0;
    for (std::size_t at = 0; at < log.size() && reports < std::size_t(window);) {
        std::size_t const end = std::min(log.find('\n', at), log.size());
        std::string const line = log.substr(at, end - at);
        at = end + 1;
        if (line.find(": Received from=") != std::string::npos && line.find("\"textMessage\"") != std::string::npos)
            ++requests;
        else if (line.find(": Updated ") != std::string::npos && line.find(" Delivered]") != std::string::npos) {
            if (reports++ == 0) beforeFirst = requests;
        }
    }
    EXPECT_EQ(std::size_t(window), reports);
    EXPECT_LE(requests - beforeFirst, 45u) << beforeFirst << " requests came before the first";
    EXPECT_EQ(0, m_a.stop());
    EXPECT_EQ(std::string::npos, log.find("ERROR: AddressSanitizer"));
    EXPECT_EQ(std::string::npos, log.find("runtime error:"));
}

}  // namespace
}  // namespace pav::test
