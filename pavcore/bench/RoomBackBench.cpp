// A store that gets room back after keeping the sends of 10,000 texts (see RoomBackPhones): the time
// from the room's return to the last text Delivered on A, against the same texts sent again with no
// fault (A's zeld killed and back, the disk as it is), and A's UI's slowest answer meanwhile (its
// chats asked for one request at a time, from the request's write to the answer's arrival), against
// the budget of 0.1 s. PAV_BENCH_ROUNDS rounds of each, interleaved (3 otherwise); medians.
#include "pavcore/tests/RoomBackPhones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace pav::test {
namespace {

constexpr int kept = 10000;
constexpr int meanwhile = 20;

struct Figures {
    std::vector<double> toDelivered;
    std::vector<double> slowest;
    std::vector<double> medianAnswer;
};

std::map<bool, Figures>& figures() {
    static std::map<bool, Figures> byFault;
    return byFault;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class RoomBackBench : public RoomBackPhones {
protected:
    void round(bool full) {
        pav::testing::Script script;
        keptThenRoomBack(script, kept, meanwhile, full);
        std::string const stuck = script.run(m_loop, 1200000);
        ASSERT_EQ("", stuck) << m_told.delivered.size() << " of " << kept + meanwhile << " Delivered on A";
        Figures& out = figures()[full];
        out.toDelivered.push_back(roomBackToLastDelivered());
        std::vector<double> const& answers = m_told.answers;
        out.slowest.push_back(answers.empty() ? 0 : *std::max_element(answers.begin(), answers.end()));
        out.medianAnswer.push_back(median(answers));
        std::fprintf(
            stderr, "bench: %s: the last of %d Delivered %.2f s after; %zu UI answers, median %.3f s, slowest %.3f s\n",
            full ? "room back" : "no fault", kept + meanwhile, out.toDelivered.back(), answers.size(),
            out.medianAnswer.back(), out.slowest.back());
        EXPECT_EQ(0, m_a.stop());
        EXPECT_EQ(0, m_b.stop());
    }
};

TEST_F(RoomBackBench, KeptOnAFullDisk) { round(true); }
TEST_F(RoomBackBench, NoFault) { round(false); }

}  // namespace
}  // namespace pav::test

int main(int argc, char** argv) {
    char const* rounds = std::getenv("PAV_BENCH_ROUNDS");
    ::testing::GTEST_FLAG(repeat) = rounds && std::atoi(rounds) > 0 ? std::atoi(rounds) : 3;
    ::testing::InitGoogleTest(&argc, argv);
    int const status = RUN_ALL_TESTS();
    using pav::test::figures;
    using pav::test::median;
    double const fault = median(figures()[true].toDelivered);
    double const control = median(figures()[false].toDelivered);
    double const slowest = median(figures()[true].slowest);
    std::printf("BENCH\troom back, 10,000 kept: to the last Delivered\t%.3g\t%.3g\ts\t%.2f\n", fault, control,
                fault > 0 ? control / fault : 0);
    std::printf("BENCH\troom back, 10,000 kept: slowest UI answer meanwhile\t%.3g\t0.1\ts\t%.2f\n", slowest,
                slowest > 0 ? 0.1 / slowest : 0);
    std::printf("BENCH\troom back, 10,000 kept: median UI answer meanwhile\t%.3g\t0.1\ts\t%.2f\n",
                median(figures()[true].medianAnswer), 0.1 / std::max(median(figures()[true].medianAnswer), 1e-6));
    return status;
}
