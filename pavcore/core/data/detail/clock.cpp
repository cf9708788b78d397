#include "pavcore/core/data/detail/clock.h"

#include <sys/time.h>

namespace pav::data::detail {

namespace {

std::function<std::int64_t()>& clock() {
    static std::function<std::int64_t()> st_clock;
    return st_clock;
}

}  // namespace

std::int64_t nowMs() {
    if (clock()) return clock()();
    timeval now{};
    ::gettimeofday(&now, nullptr);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

void setClock(std::function<std::int64_t()> nowMs) { clock() = std::move(nowMs); }

}  // namespace pav::data::detail
