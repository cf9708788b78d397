// The process-wide pseudo-random generator, for non-secret uses (jitter, shuffles, cookies).
// Secrets come from orv::random::secureBytes.
#ifndef ORV_RANDOM_GENERATOR_H
#define ORV_RANDOM_GENERATOR_H

#include <cstdint>
#include <functional>
#include <random>

namespace orv::random {

// Seeded once, on first use, from /dev/urandom (time(0) when that fails, with a warning).
std::mt19937& generator();

namespace detail {
std::uint32_t seedFromDevice();
// The source's seed; when it throws std::runtime_error, a warning and time(0).
std::uint32_t seed(std::function<std::uint32_t()> const& source);
}  // namespace detail

}  // namespace orv::random

#endif
