// Delivery reports while the UI floods the service: phone A texts phone B, both real pavcore
// processes over their own zelds and the test server. B's service is held stopped while A's UI
// queues its texts and A takes the first 60 of them (10 go out, the rest wait for the transport's
// window); then B goes on, and the rate of A's deliveries (as A's UI is told, from the first to the
// 41st) is timed. Once with 140 more texts still queued on A's UI object ("ours"), once with
// none (the reference). Each figure is the median of its rounds.
#include "pavcore/tests/ChatPhones.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <vector>

namespace pav::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t measured = 40;
constexpr int taken = 60;

std::map<int, std::vector<double>>& rates() {
    static std::map<int, std::vector<double>> byBurst;
    return byBurst;
}

class DeliveryBench : public ChatPhones {
protected:
    // Deliveries per second from the first report to the one after `measured` more.
    double deliveries(int burst) {
        std::vector<Clock::time_point> seen;
        pav::testing::Script script;
        setupBoth(script);
        script.step(
            "chat", [this] { ASSERT_TRUE(startChat()); }, [this] { return m_a.saw(chat); });
        script.step(
            "texts taken",
            [&] {
                ASSERT_EQ(0, ::kill(m_b.pid(Service::Core), SIGSTOP));
                for (int n = 1; n <= burst; ++n) ASSERT_TRUE(sendText(m_a, text(n)));
            },
            [&] { return told(m_a.ui(Service::Core), "listAdd").size() >= std::size_t(taken); });
        script.step(
            "B goes on", [&] { ASSERT_EQ(0, ::kill(m_b.pid(Service::Core), SIGCONT)); },
            [&] {
                std::size_t const count = delivered(m_a.ui(Service::Core));
                while (seen.size() < count) seen.push_back(Clock::now());
                return seen.size() > measured;
            });
        std::string const failed = script.run(m_loop, 300000);
        if (!failed.empty()) {
            ::kill(m_b.pid(Service::Core), SIGCONT);
            ADD_FAILURE() << "step " << failed << " did not complete";
            return 0;
        }
        double const rate = measured / std::chrono::duration<double>(seen[measured] - seen[0]).count();
        std::fprintf(stderr, "bench: %d texts: %.1f deliveries/s\n", burst, rate);
        return rate;
    }
};

TEST_F(DeliveryBench, With140MoreQueued) { rates()[200].push_back(deliveries(200)); }
TEST_F(DeliveryBench, WithNoneQueued) { rates()[taken].push_back(deliveries(taken)); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace
}  // namespace pav::test

int main(int argc, char** argv) {
    ::testing::GTEST_FLAG(repeat) = 7;
    ::testing::InitGoogleTest(&argc, argv);
    int const status = RUN_ALL_TESTS();
    if (status != 0) return status;
    double const burst = pav::test::median(pav::test::rates()[200]);
    double const calm = pav::test::median(pav::test::rates()[pav::test::taken]);
    if (burst <= 0 || calm <= 0) return 1;
    std::printf("BENCH\tdeliveries with a UI burst queued\t%.4g\t%.4g\tdeliveries/s\t%.2f\n", burst, calm,
                burst / calm);
    std::fflush(stdout);
    return 0;
}
