// A user's own texts while the other side writes, on the kit's big phones (testing/phone/BigPhones.h)
// against phones of a week's use (HistoryPlan::newPhone()): pav on both phones, each with the chat
// of the other open, a's and b's users each send 100 texts in turns (typed into the composer and
// sent, as a person sends them), each phone's chat taking in the other's texts as they come, with
// the read marks pav sends at the list's end. For each text, the time from pav's write of its
// request ("Outgoing JSON (pav): textMessage" in pav's log) to its core's read of it ("Received
// ...: \"textMessage\"" in the core's), the n-th of one with the n-th of the other. a's core records
// its loop's waits and its commits (testing/sqltrace): each read mark ("messageStatus") is timed
// there as the core served it, from its first log line to the core's next wait with no transaction
// open, its commit included (ServedRequests.h); the first mark of the chat catches up with all the
// history's unread texts. Prints the median and the worst of each phone, and BENCH lines of a's
// and b's, each with its target: the big phones' against the new phones', b's worst against the
// budget of a text's wait, and the big phone's read marks.
#include "PhonesBench.h"
#include "ServedRequests.h"
#include "runtime/log/SlogHelper.h"
#include "testing/phone/BigPhones.h"
#include "testing/phone/HistoryPlan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pav::testing::phone::BigPhones;
using pav::testing::phone::HistoryPlan;
using pav::testing::phone::Service;

constexpr int kTexts = 100;
constexpr double kMarkMs = 10;
// What one's own text may wait in its core while the other side writes.
constexpr double kWaitMs = 20;

// The seconds since midnight of each line of the log that holds the text, in order.
std::vector<double> timesOf(std::string const& log, std::string const& text) {
    std::vector<double> times;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(text) == std::string::npos || line.size() < 18 || line[2] != ':' || line[5] != ':') continue;
        times.push_back(std::stod(line.substr(0, 2)) * 3600 + std::stod(line.substr(3, 2)) * 60 +
                        std::stod(line.substr(6, 12)));
    }
    return times;
}

struct Latency {
    double medianMs = -1;
    double worstMs = -1;
};

// From each of the last kTexts writes of pav to its core's read of it.
Latency latencyOf(pav::test::PavUser& user) {
    std::vector<double> const wrote = timesOf(user.app().log(), "Outgoing JSON (pav): textMessage");
    std::vector<double> const read = timesOf(user.phone().log(Service::Core), "\"textMessage\"");
    Latency latency;
    if (wrote.size() < kTexts || read.size() < kTexts) {
        std::string const log = user.app().log();
        std::fprintf(stderr, "texts_both_ways_bench: %s: pav wrote %zu texts, its core read %zu; pav's log ends:\n%s\n",
                     user.phone().name().c_str(), wrote.size(), read.size(),
                     log.substr(log.size() > 3000 ? log.size() - 3000 : 0).c_str());
        return latency;
    }
    std::vector<double> ms;
    for (std::size_t i = 0; i < kTexts; ++i)
        ms.push_back((read[read.size() - kTexts + i] - wrote[wrote.size() - kTexts + i]) * 1000);
    std::sort(ms.begin(), ms.end());
    latency.medianMs = ms[ms.size() / 2];
    latency.worstMs = ms.back();
    return latency;
}

// The read marks of a's core: the first one's time, and the median and worst of the others.
struct Marks {
    std::size_t count = 0;
    double firstMs = -1;
    double medianMs = -1;
    double worstMs = -1;
};

bool sendBothWays(std::string const& digits, HistoryPlan::Sizes const& sizes, Latency* a, Latency* b, Marks* marks) {
    char folderTemplate[] = "/tmp/pav-texts-XXXXXX";
    std::filesystem::path const records = ::mkdtemp(folderTemplate);
    std::shared_ptr<void> const removed(nullptr, [records](void*) { std::filesystem::remove_all(records); });
    BigPhones phones(digits, sizes);
    phones.a().preload(SQLTRACE_LIBRARY);
    phones.a().setServiceVariable("PAV_SQL_TRACE", records.string());
    if (!pav::bench::make(phones, "texts_both_ways_bench") || !pav::bench::coreAsShipped(phones, phones.a()) ||
        !pav::bench::coreAsShipped(phones, phones.b()))
        return false;
    std::size_t const made = pav::bench::requestsOf(phones.a().log(Service::Core), "pavcore").size();
    pav::test::PavUser al(phones.a());
    pav::test::PavUser bea(phones.b());
    pav::testing::Script script;
    pav::test::openPav(script, al);
    pav::test::openChat(script, al, BigPhones::bName);
    pav::test::openPav(script, bea);
    pav::test::openChat(script, bea, BigPhones::aName);
    // Each sends a text in turn; the loop (the server between the phones) runs between the sends,
    // so that each one's texts reach the other while it writes.
    for (int i = 0; i < kTexts; ++i)
        for (pav::test::PavUser* user : {&al, &bea}) {
            auto turns = std::make_shared<int>(0);
            script.step(
                user->phone().name() + " sends text " + std::to_string(i + 1),
                [user, i] {
                    std::string const text = user->phone().name() + " says " + std::to_string(i + 1);
                    user->drive("type Write a message", {{"text", text}});
                    user->drive("trigger Send");
                },
                [turns] { return ++*turns > 1; });
        }
    script.step("both cores have read the 100 texts of their pav", {}, [&] {
        return timesOf(al.phone().log(Service::Core), "\"textMessage\"").size() >= kTexts &&
               timesOf(bea.phone().log(Service::Core), "\"textMessage\"").size() >= kTexts;
    });
    std::string const stuck = phones.run(script, 20 * 60 * 1000);
    *a = latencyOf(al);
    *b = latencyOf(bea);
    al.app().stop();
    bea.app().stop();
    if (!stuck.empty()) {
        std::fprintf(stderr, "texts_both_ways_bench: stuck at \"%s\"\n%s%s", stuck.c_str(), al.report().c_str(),
                     bea.report().c_str());
        return false;
    }
    // a's core writes its record as it ends.
    std::string const log = phones.a().log(Service::Core);
    phones.a().stop(Service::Core);
    std::vector<pav::bench::Served> const served = pav::bench::servedRequests(log, "pavcore", records);
    std::vector<double> rest;
    for (std::size_t i = made; i < served.size(); ++i) {
        if (served[i].name != "messageStatus") continue;
        if (marks->count++ == 0)
            marks->firstMs = served[i].ms();
        else
            rest.push_back(served[i].ms());
    }
    std::sort(rest.begin(), rest.end());
    marks->medianMs = rest.empty() ? -1 : rest[rest.size() / 2];
    marks->worstMs = rest.empty() ? -1 : rest.back();
    std::fprintf(stderr,
                 "bench: phones %s, pav to core: a median %.1f ms, worst %.1f ms; b median %.1f ms, worst %.1f ms; "
                 "a's %zu read marks: the first %.2f ms, the others' median %.2f ms, worst %.2f ms\n",
                 digits.c_str(), a->medianMs, a->worstMs, b->medianMs, b->worstMs, marks->count, marks->firstMs,
                 marks->medianMs, marks->worstMs);
    return a->medianMs >= 0 && b->medianMs >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    orv::log::detail::setThreshold(3);
    pav::bench::writeTestPaths();
    Latency bigA, bigB, newA, newB;
    Marks bigMarks, newMarks;
    if (!sendBothWays("c7", HistoryPlan::Sizes(), &bigA, &bigB, &bigMarks) ||
        !sendBothWays("c8", HistoryPlan::newPhone(), &newA, &newB, &newMarks))
        return 1;
    // Lower is better: the ratio is the new phones' over the big phones', at least half.
    auto const line = [](char const* what, double big, double small) {
        std::printf("BENCH\ttexts both ways, 100 each: %s\t%.1f\t%.1f\tms\t%.2f\t0.5\n", what, big, small,
                    std::max(small, 0.1) / std::max(big, 0.1));
    };
    line("a's pav to its core, median, big phones against new", bigA.medianMs, newA.medianMs);
    line("a's pav to its core, worst, big phones against new", bigA.worstMs, newA.worstMs);
    line("b's pav to its core, median, big phones against new", bigB.medianMs, newB.medianMs);
    // Against a budget.
    auto const budget = [](char const* what, double ours, double most) {
        pav::bench::budgetLine(std::string("texts both ways, 100 each: ") + what, ours, most, "ms", 0.01);
    };
    budget("b's pav to its core, worst, big phones", bigB.worstMs, kWaitMs);
    budget("a's first read mark in its core, with its commit, big phones", bigMarks.firstMs, kMarkMs);
    budget("a's read marks after the first, worst, big phones", bigMarks.worstMs, kMarkMs);
    return 0;
}
