// The two clocks of a run: the steady one for how long things take in the simulator, and the
// epoch's milliseconds that every stamp of a text is taken in (the kernel's socket stamps and the
// services' own stamps are on it too).
#ifndef PAV_TESTING_SIM_TIMES_H
#define PAV_TESTING_SIM_TIMES_H

#include <chrono>

namespace pav::testing::sim {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double epochMs() {
    return double(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count()) /
           1000.0;
}

}  // namespace pav::testing::sim

#endif
