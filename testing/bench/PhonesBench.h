// What the benchmarks of the kit's phones share: the kit's paths, the making of the phones, and the
// lines of their figures.
#ifndef PAV_TESTING_BENCH_PHONESBENCH_H
#define PAV_TESTING_BENCH_PHONESBENCH_H

#include "PavUser.h"
#include "testing/LoopRunner.h"
#include "testing/phone/BigPhones.h"
#include "testing/phone/Story.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace pav::bench {

// The kit finds the checkout (the run's routes, pav's documents) through test_paths.txt in the
// working folder, which a benchmark's is not: written there.
inline void writeTestPaths() { std::ofstream("test_paths.txt") << PAV_SOURCE_DIR << "\n" << PAV_BUILD_DIR << "\n"; }

// Runs the phone's core again as a phone runs it, logging to severity 5: the kit starts it at 6
// for its tests, and a record of each text a read mark marks, say, would be timed with what the
// user waits for. False (said) when it did not come back.
inline bool coreAsShipped(pav::testing::phone::BigPhones& phones, pav::testing::phone::Phone& phone) {
    using pav::testing::phone::Service;
    std::string const hello = "::prv_handleHello - received 'Hello' from name=pavcore";
    auto const hellos = [&phone, hello] {
        std::string const log = phone.log(Service::Groups);
        std::size_t count = 0;
        for (std::size_t at = log.find(hello); at != std::string::npos; at = log.find(hello, at + 1)) ++count;
        return count;
    };
    std::size_t const before = hellos();
    phone.stop(Service::Core);
    pav::testing::Script script;
    script.step(
        phone.name() + "'s core starts again as a phone runs it",
        [&phone] {
            phone.start(Service::Core, {"-g", "5"});
        },
        [&] { return pav::testing::phone::coreReady(phone, phones.server()) && hellos() > before; });
    if (std::string const stuck = phones.run(script, 2 * 60 * 1000); !stuck.empty()) {
        std::fprintf(stderr, "bench: stuck at \"%s\"\n", stuck.c_str());
        return false;
    }
    return true;
}

// Makes the phones; false (said, as the program that failed) when they could not be made.
inline bool make(pav::testing::phone::BigPhones& phones, char const* program) {
    auto const begun = std::chrono::steady_clock::now();
    if (std::string const failed = phones.make(); !failed.empty()) {
        std::fprintf(stderr, "%s: the phones were not made: %s\n", program, failed.c_str());
        return false;
    }
    std::fprintf(stderr, "bench: phones %s made in %.0f s\n", phones.a().pin().c_str(),
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
    return true;
}

// A figure as the tables show it; "-" when it was not measured (below 0).
inline std::string shown(double value) {
    if (value < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, value < 1 ? "%.3f" : value < 100 ? "%.2f" : "%.0f", value);
    return text;
}

// The BENCH line of a figure whose budget is its reference (lower is better): the ratio is the
// budget over the figure (over `least` when the figure is smaller), its target 1; a figure not
// measured misses it.
inline void budgetLine(std::string const& name, double ours, double budget, char const* unit, double least) {
    std::printf("BENCH\t%s\t%s\t%s\t%s\t%.2f\t1\n", name.c_str(), shown(ours).c_str(), shown(budget).c_str(), unit,
                ours < 0 ? 0 : budget / std::max(ours, least));
}

}  // namespace pav::bench

#endif
