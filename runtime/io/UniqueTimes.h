// Times in milliseconds that are each used once, as keys made of a time are: the clock's time, or
// one past the last one given when the clock has not moved on (or went back) since.
#ifndef ORV_IO_UNIQUETIMES_H
#define ORV_IO_UNIQUETIMES_H

#include "runtime/io/Clock.h"

#include <cstdint>
#include <utility>

namespace orv::io {

class UniqueTimes {
public:
    explicit UniqueTimes(Clock clock) : m_clock(std::move(clock)) {}

    std::uint64_t next();

private:
    Clock const m_clock;
    std::uint64_t m_last = 0;
};

}  // namespace orv::io

#endif
