// What the benchmarks of the kit's phones share: the kit's paths, and the making of the phones.
#ifndef PAV_TESTING_BENCH_PHONESBENCH_H
#define PAV_TESTING_BENCH_PHONESBENCH_H

#include "PavUser.h"
#include "testing/LoopRunner.h"
#include "testing/phone/BigPhones.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace pav::bench {

// The kit finds the checkout (the run's routes, pav's documents) through test_paths.txt in the
// working folder, which a benchmark's is not: written there.
inline void writeTestPaths() { std::ofstream("test_paths.txt") << PAV_SOURCE_DIR << "\n" << PAV_BUILD_DIR << "\n"; }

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

}  // namespace pav::bench

#endif
