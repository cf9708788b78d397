// Wall-clock time for the records; tests replace it to reach exact boundaries.
#ifndef PAV_DATA_DETAIL_CLOCK_H
#define PAV_DATA_DETAIL_CLOCK_H

#include <cstdint>
#include <functional>

namespace pav::data::detail {

// Milliseconds since the epoch.
std::int64_t nowMs();
inline std::int64_t nowSeconds() { return nowMs() / 1000; }

// An empty function restores the system clock.
void setClock(std::function<std::int64_t()> nowMs);

}  // namespace pav::data::detail

#endif
