// Bursts of texts between two whole phones (zeld and pavcore each) through the test server, with
// every fsync and fdatasync of the cores taking 4 ms (a slow phone flash, preloaded) and as the
// test's disk gives them: 2,000 texts A's UI writes at once, timed from the first written to the
// last Delivered on A, then single texts in that long chat, each timed to Delivered; and 1,000 texts the server held
// while B's core was down, timed from B's transport bound (its zeld tells the server, which offers them then) to
// the last Delivered on A; and a new phone's first start, with no store yet, timed to its core ready and to its
// set-up's "Success". Ours is the slow disk, the reference the fast one: the ratio tells how much of the rate the
// disk takes. Each burst runs PAV_BENCH_ROUNDS rounds on each disk (3 otherwise), interleaved, and the figures are
// their medians. Beside each round: the processor time A's core, B's core and this process (the test server) spent, as
// a share of the burst's time. The server holds as the program testserver (what scripts/run starts) does.
// PAV_BENCH_SEND_WINDOW=N gives both phones a send window of N texts, and PAV_BENCH_SERVER_WINDOW=N makes the server
// offer at most N held texts at a time (within the phone's receive buffer).
#include "pavcore/tests/ChatPhones.h"
#include "runtime/log/SlogHelper.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace pav::test {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int uiBurst = 2000;
constexpr int heldBurst = 1000;
constexpr char const* slowSync = "4000";
// Held datagrams the server offers a phone at a time at most when set; otherwise the phone's receive
// buffer's worth. The phone answers what it took after its commit, so a small window would make every window
// one commit.
constexpr char const* serverWindowVariable = "PAV_BENCH_SERVER_WINDOW";
// The phones' send window when set (the default otherwise).
constexpr char const* sendWindowVariable = "PAV_BENCH_SEND_WINDOW";

// Rounds of each burst on each disk, interleaved, unless PAV_BENCH_ROUNDS says otherwise: the figures
// are their medians.
constexpr int rounds = 3;
constexpr char const* roundsVariable = "PAV_BENCH_ROUNDS";

// Texts a second of each round, by burst and disk.
std::map<std::string, std::vector<double>>& rates() {
    static std::map<std::string, std::vector<double>> byName;
    return byName;
}

// Single texts sent after the UI's burst, one at a time, each timed to Delivered on A.
constexpr int singleTexts = 5;
// Milliseconds of each round's median single text, by disk.
std::map<std::string, std::vector<double>>& singleMs() {
    static std::map<std::string, std::vector<double>> byDisk;
    return byDisk;
}

// Milliseconds from B's transport bound to the first held text it took, each round on either disk.
std::vector<double>& firstHeldMs() {
    static std::vector<double> rounds;
    return rounds;
}

// The held texts B's first commit after the bind took, each round on the slow disk.
std::vector<double>& firstCommitTexts() {
    static std::vector<double> rounds;
    return rounds;
}
// B answers the texts of a commit together once it is done, and the next commit's only after that
// one's syncs: the first pause this long between two answers ends the first commit's.
constexpr double commitPauseMs = 4;

// Seconds from a new phone's first start (no store yet) to its core ready for its UI and attached
// to the server, and on to its set-up's "Success", by disk.
std::map<std::string, std::vector<double>>& firstStartSeconds() {
    static std::map<std::string, std::vector<double>> byName;
    return byName;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Processor seconds of a process so far.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n)
        if (n == 14 || n == 15) ticks += std::stol(field);
    return double(ticks) / double(::sysconf(_SC_CLK_TCK));
}

double ownCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class BurstDiskBench : public ChatPhones, public ::testing::WithParamInterface<bool> {
protected:
    // Both phones set up, their cores started again, quiet in their logs, on the disk of the run,
    // and A's chat with B.
    void chatOnTheDisk(pav::testing::Script& script) {
        // As the server does: what a phone does not take waits for it, pushed a window at a time.
        m_server.peer().holdAsTheNetwork();
        if (char const* const window = std::getenv(serverWindowVariable))
            m_server.peer().setHolding(pav::testing::server::ServerPeer::st_networkRetryMs, std::stoul(window));
        setupBoth(script);
        script.step(
            "the cores on their disk",
            [this] {
                for (CorePhone* phone : {&m_a, &m_b}) {
                    EXPECT_EQ(0, phone->stop());
                    // The send window, as pavcore.cfg gives it (pavcore takes no such option on its
                    // command line).
                    if (char const* window = std::getenv(sendWindowVariable))
                        phone->addConfig(Service::Core, std::string("qmt.ORV_IM.maxWindowSize = ") + window + "\n");
                    if (GetParam()) {
                        phone->setServiceVariable("LD_PRELOAD", SLOWSYNC_LIBRARY);
                        phone->setServiceVariable("PAV_SLOW_SYNC_US", slowSync);
                    }
                    phone->start(arguments());
                }
            },
            [this] {
                return !coreEnded() && pav::testing::phone::coreReady(m_a, m_server) &&
                       pav::testing::phone::coreReady(m_b, m_server);
            });
        // Nothing of the start-up waits at the server: a burst behind held datagrams would go a window
        // at a time.
        script.step(
            "chat", [this] { ASSERT_TRUE(startChat()); },
            [this] { return m_a.saw(chat) && !m_server.peer().holds(m_a.pin()) && !m_server.peer().holds(m_b.pin()); });
    }
    static std::vector<std::string> arguments() { return {"-g", "4"}; }
    // A core that ended (a refused option, a crash) ends the run at once rather than at its timeout.
    bool coreEnded() {
        for (CorePhone* phone : {&m_a, &m_b}) {
            if (!phone->ended(Service::Core)) continue;
            ADD_FAILURE() << phone->pin() << "'s core ended:\n" << logTail(*phone);
            m_loop.stop();
            return true;
        }
        return false;
    }
    void write(int count) {
        for (int n = 1; n <= count; ++n) ASSERT_TRUE(sendText(m_a, text(n)));
    }
    // Counts what A's UI is told as it arrives.
    bool toldAtLeast(char const* status, int count) {
        for (std::string const& reply : m_a.ui(Service::Core).takeReplies()) {
            if (reply.rfind("{\"listChange\":{\"type\":\"message\"", 0) != 0) continue;
            for (auto at = reply.find("\"status\":\""); at != std::string::npos;
                 at = reply.find("\"status\":\"", at + 1))
                ++m_told[reply.substr(at + 10, reply.find('"', at + 10) - at - 10)];
        }
        return m_told[status] >= count;
    }
    // Texts a second from start to now; the processor shares beside it.
    void record(std::string const& name, int texts, Clock::time_point start, std::vector<double> const& cpuBefore) {
        double const seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::vector<double> const cpuAfter = cpu();
        rates()[name + (GetParam() ? " slow" : " fast")].push_back(texts / seconds);
        std::fprintf(stderr,
                     "bench: %s, syncs %s: %d texts in %.2f s (%.0f texts/s); processor: A's core %.0f%%, B's core "
                     "%.0f%%, server %.0f%%\n",
                     name.c_str(), GetParam() ? "of 4 ms" : "as the disk gives them", texts, seconds, texts / seconds,
                     100 * (cpuAfter[0] - cpuBefore[0]) / seconds, 100 * (cpuAfter[1] - cpuBefore[1]) / seconds,
                     100 * (cpuAfter[2] - cpuBefore[2]) / seconds);
    }
    std::vector<double> cpu() {
        return {cpuSeconds(m_a.pid(Service::Core)), cpuSeconds(m_b.pid(Service::Core)), ownCpuSeconds()};
    }

    std::map<std::string, int> m_told;
};

TEST_P(BurstDiskBench, TwoThousandFromTheUi) {
    Clock::time_point start;
    std::vector<double> before;
    pav::testing::Script script;
    chatOnTheDisk(script);
    script.step(
        "burst",
        [&] {
            before = cpu();
            start = Clock::now();
            write(uiBurst);
        },
        [&] { return !coreEnded() && toldAtLeast("Delivered", uiBurst); });
    script.step("", [&] { record("2,000 from the UI", uiBurst, start, before); });
    // Then single texts in the long chat, one at a time: what a user waits for.
    std::vector<double> singles;
    for (int n = 1; n <= singleTexts; ++n)
        script.step(
            "a single text",
            [&, n] {
                start = Clock::now();
                ASSERT_TRUE(sendText(m_a, text(uiBurst + n)));
            },
            [&, n] {
                if (coreEnded() || !toldAtLeast("Delivered", uiBurst + n)) return false;
                singles.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                return true;
            });
    script.step("", [&] {
        double const ms = median(singles);
        singleMs()[GetParam() ? "slow" : "fast"].push_back(ms);
        std::fprintf(stderr, "bench: a single text after them, syncs %s: %.0f ms to Delivered (median of %d)\n",
                     GetParam() ? "of 4 ms" : "as the disk gives them", ms, singleTexts);
    });
    ASSERT_EQ("", script.run(m_loop, 1200000)) << logTail(m_a);
}

TEST_P(BurstDiskBench, ThousandHeldComingOnline) {
    Clock::time_point start, up, bound, taking;
    std::vector<double> before;
    // When the server had each of B's answers to a held text, in order.
    std::vector<double> answeredMs;
    pav::testing::Script script;
    chatOnTheDisk(script);
    script.step(
        "held",
        [&] {
            EXPECT_EQ(0, m_b.stop());
            write(heldBurst);
        },
        [&] { return toldAtLeast("Sent", heldBurst); });
    script.step(
        "B online",
        [&] {
            m_server.peer().setPassageObserver([&](pav::testing::server::ServerPeer::Passage const& passage) {
                if (passage.kind != passage.Answered || !passage.delivered || passage.pin != m_b.pin()) return;
                if (taking == Clock::time_point()) taking = Clock::now();
                answeredMs.push_back(passage.atMs);
            });
            // When B's core bound its transport socket, as B's zeld tells the server: the server offers
            // what it holds then, and the rate runs from there.
            m_server.peer().setObserver([&](pav::testing::server::Entry const& entry) {
                if (bound == Clock::time_point() && entry.verb() == "bound" && entry.cid() == "ORV_IM" &&
                    entry.pin == m_b.pin())
                    bound = Clock::now();
            });
            start = Clock::now();
            m_b.start(arguments());
            before = {cpuSeconds(m_a.pid(Service::Core)), 0, ownCpuSeconds()};
        },
        [&] {
            if (up == Clock::time_point() && m_b.started()) up = Clock::now();
            return !coreEnded() && toldAtLeast("Delivered", heldBurst);
        });
    script.step("", [&] {
        m_server.peer().setPassageObserver({});
        m_server.peer().setObserver({});
        double const firstMs = std::chrono::duration<double, std::milli>(taking - bound).count();
        std::size_t firstCommit = answeredMs.empty() ? 0 : 1;
        while (firstCommit < answeredMs.size() && answeredMs[firstCommit] - answeredMs[firstCommit - 1] < commitPauseMs)
            ++firstCommit;
        std::fprintf(stderr,
                     "bench: B's core started up in %.2f s of it, bound its transport at %.2f s, took the first held "
                     "text %.0f ms after, %zu in its first commit\n",
                     std::chrono::duration<double>(up - start).count(),
                     std::chrono::duration<double>(bound - start).count(), firstMs, firstCommit);
        firstHeldMs().push_back(firstMs);
        if (GetParam()) firstCommitTexts().push_back(double(firstCommit));
        record("1,000 held, coming online", heldBurst, bound, before);
    });
    ASSERT_EQ("", script.run(m_loop, 1200000)) << logTail(m_a);
}

TEST_P(BurstDiskBench, ANewPhoneStartsAndIsSetUp) {
    Clock::time_point start, ready;
    pav::testing::Script script;
    script.step("on the disk", [&] {
        if (GetParam()) {
            m_a.setServiceVariable("LD_PRELOAD", SLOWSYNC_LIBRARY);
            m_a.setServiceVariable("PAV_SLOW_SYNC_US", slowSync);
        }
        start = Clock::now();
    });
    pav::testing::phone::startPhones(script, m_server, {&m_a}, {Service::Core});
    script.step("ready", [&] { ready = Clock::now(); });
    pav::testing::phone::setUpPhones(script, m_server, {&m_a});
    script.step("", [&] {
        double const up = std::chrono::duration<double>(ready - start).count();
        double const setUp = std::chrono::duration<double>(Clock::now() - start).count();
        char const* const disk = GetParam() ? "slow" : "fast";
        firstStartSeconds()[std::string("ready ") + disk].push_back(up);
        firstStartSeconds()[std::string("set up ") + disk].push_back(setUp);
        std::fprintf(stderr, "bench: a new phone, syncs %s: its core ready in %.2f s, set up in %.2f s\n",
                     GetParam() ? "of 4 ms" : "as the disk gives them", up, setUp);
    });
    ASSERT_EQ("", script.run(m_loop, 120000)) << logTail(m_a);
}

INSTANTIATE_TEST_SUITE_P(Disk, BurstDiskBench, ::testing::Values(false, true),
                         [](::testing::TestParamInfo<bool> const& info) { return info.param ? "slow" : "fast"; });

}  // namespace
}  // namespace pav::test

int main(int argc, char** argv) {
    orv::log::detail::setThreshold(2);
    char const* const rounds = std::getenv(pav::test::roundsVariable);
    ::testing::GTEST_FLAG(repeat) = rounds ? std::atoi(rounds) : pav::test::rounds;
    ::testing::InitGoogleTest(&argc, argv);
    int const status = RUN_ALL_TESTS();
    if (status != 0) return status;
    auto& rates = pav::test::rates();
    for (char const* name : {"2,000 from the UI", "1,000 held, coming online"}) {
        double const slow = pav::test::median(rates[std::string(name) + " slow"]);
        double const fast = pav::test::median(rates[std::string(name) + " fast"]);
        // A burst the filter left out has no row.
        if (slow <= 0 || fast <= 0) continue;
        std::printf("BENCH\ttext burst, %s: syncs of 4 ms\t%.4g\t%.4g\ttexts/s\t%.2f\n", name, slow, fast, slow / fast);
    }
    if (!pav::test::singleMs()["slow"].empty()) {
        double const singleSlow = pav::test::median(pav::test::singleMs()["slow"]);
        double const singleFast = pav::test::median(pav::test::singleMs()["fast"]);
        std::printf("BENCH\ttext after 2,000 from the UI, to Delivered: syncs of 4 ms\t%.3g\t%.3g\tms\t%.2f\n",
                    singleSlow, singleFast, singleFast / std::max(singleSlow, 1.0));
    }
    if (!pav::test::firstHeldMs().empty()) {
        // The target is a tenth of a second: the ratio is that over ours.
        double const firstMs = pav::test::median(pav::test::firstHeldMs());
        std::printf("BENCH\ttext burst, 1,000 held: first one after the transport binds\t%.3g\t100\tms\t%.2f\n",
                    firstMs, 100 / std::max(firstMs, 1.0));
        // More than one: the reference is the one a commit took while the server offered one at a time.
        double const firstCommit = pav::test::median(pav::test::firstCommitTexts());
        std::printf("BENCH\ttext burst, 1,000 held: texts in B's first commit, syncs of 4 ms\t%.4g\t1\ttexts\t%.2f\n",
                    firstCommit, firstCommit);
    }
    auto& starts = pav::test::firstStartSeconds();
    if (starts.empty()) {
        std::fflush(stdout);
        return 0;
    }
    // A new phone's core ready within a second on the slow disk: the ratio is that over ours.
    double const readySlow = pav::test::median(starts["ready slow"]);
    std::printf("BENCH\ta new phone's first start, to its core ready: syncs of 4 ms\t%.3g\t1\ts\t%.2f\n", readySlow,
                1 / std::max(readySlow, 1e-3));
    double const setUpSlow = pav::test::median(starts["set up slow"]);
    double const setUpFast = pav::test::median(starts["set up fast"]);
    std::printf("BENCH\ta new phone's first start, to its set-up's Success: syncs of 4 ms\t%.3g\t%.3g\ts\t%.2f\n",
                setUpSlow, setUpFast, setUpFast / std::max(setUpSlow, 1e-3));
    std::fflush(stdout);
    return 0;
}
