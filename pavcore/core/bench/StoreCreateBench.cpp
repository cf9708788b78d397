// A new phone's first wait: the master database made on a new phone and opened again on the next
// start. Counts the syncs of each and times them with every sync taking PAV_SLOW_SYNC_US
// microseconds first (4 ms otherwise, a phone's slow flash), against the budgets of at most 20
// syncs and one second for a new store, medians of five rounds.
#include "pavcore/core/bench/SyncCounter.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Sqlite3.h"
#include "runtime/io/Clock.h"
#include "runtime/log/SlogHelper.h"
#include "testing/TempDir.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int rounds = 5;
constexpr double syncBudget = 20;
constexpr double secondsBudget = 1;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void report(char const* name, double ours, double budget, char const* unit) {
    std::printf("BENCH\t%s\t%.3g\t%.3g\t%s\t%.2f\n", name, ours, budget, unit, budget / std::max(ours, 1e-3));
}

}  // namespace

int main() {
    orv::log::detail::setThreshold(2);
    char const* const delay = std::getenv("PAV_SLOW_SYNC_US");
    long const delayUs = delay ? std::atol(delay) : 4000;
    pav::testing::TempDir dir;
    orv::db::Sqlite3 library;
    orv::io::Clock clock;
    pav::db::MasterDb::Config config;
    config.autoReceiveDirectory = dir.file("received");
    config.channelsDataDirectory = dir.file("channels");
    std::string const path = dir.file("master.db");
    pav::bench::SyncCounter counter;
    counter.onStep([delayUs](bool sync, std::uint64_t) {
        if (sync) std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    });
    std::vector<double> newSyncs, newSeconds, againSyncs, againSeconds;
    for (int round = 0; round < rounds; ++round) {
        for (char const* suffix : {"", "-journal"}) boost::filesystem::remove(path + suffix);
        for (bool const again : {false, true}) {
            std::uint64_t const syncs = counter.counts(path).syncs;
            auto const start = std::chrono::steady_clock::now();
            { pav::db::MasterDb opened(library, path, config, clock); }
            double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            (again ? againSyncs : newSyncs).push_back(double(counter.counts(path).syncs - syncs));
            (again ? againSeconds : newSeconds).push_back(seconds);
        }
    }
    std::fprintf(stderr, "bench: a new store: %.0f syncs, %.3f s; opened again: %.0f syncs, %.3f s (syncs of %ld us)\n",
                 median(newSyncs), median(newSeconds), median(againSyncs), median(againSeconds), delayUs);
    report("store: a new store's syncs", median(newSyncs), syncBudget, "syncs");
    report("store: a new store, syncs of 4 ms", median(newSeconds), secondsBudget, "s");
    return 0;
}
