#include "wmgroups/utils/random.h"

#include "runtime/random/generator.h"

#include <cstdlib>

namespace tuq::utils {

Mt19937::Mt19937(std::uint32_t seed) : m_index(st_words) {
    m_state[0] = seed;
    for (unsigned i = 1; i < st_words; ++i) {
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
    }
}

Mt19937::Mt19937(std::uint32_t const (&state)[st_words]) : m_index(st_words) {
    for (unsigned i = 0; i < st_words; ++i) m_state[i] = state[i];
}

void Mt19937::prv_regenerate() {
    for (unsigned i = 0; i < st_words; ++i) {
        std::uint32_t y = (m_state[i] & 0x80000000u) | (m_state[(i + 1) % st_words] & 0x7FFFFFFFu);
        m_state[i] = m_state[(i + 397) % st_words] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    }
    m_index = 0;
}

std::uint32_t Mt19937::next() {
    if (m_index >= st_words) prv_regenerate();
    std::uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

namespace {

Mt19937& shared() {
    static Mt19937 generator = [] {
        std::uint32_t state[Mt19937::st_words];
        for (auto& word : state) word = orv::random::generator()();
        return Mt19937(state);
    }();
    return generator;
}

}  // namespace

std::uint32_t randomUint32() { return shared().next(); }

std::uint32_t randomInRange(std::uint32_t lowest, std::uint32_t highest) {
    std::int64_t value = static_cast<std::int32_t>(randomUint32());
    std::uint64_t span = static_cast<std::uint64_t>(highest) - lowest + 1;
    return static_cast<std::uint32_t>(lowest + static_cast<std::uint64_t>(std::llabs(value)) % span);
}

std::uint64_t randomUint64() {
    std::uint64_t high = randomUint32();
    return (high << 32) | randomUint32();
}

}  // namespace tuq::utils
