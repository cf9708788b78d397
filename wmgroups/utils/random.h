// The service's Mersenne Twister: seeded once from the runtime's generator, then run here.
#ifndef TUQ_UTILS_RANDOM_H
#define TUQ_UTILS_RANDOM_H

#include <cstdint>

namespace tuq::utils {

class Mt19937 {
public:
    static constexpr unsigned st_words = 624;
    // The published seeding of one 32-bit word.
    explicit Mt19937(std::uint32_t seed = 5489u);
    // The state taken whole.
    explicit Mt19937(std::uint32_t const (&state)[st_words]);
    std::uint32_t next();

private:
    void prv_regenerate();

    std::uint32_t m_state[st_words];
    unsigned m_index;
};

std::uint32_t randomUint32();
// From lowest to highest inclusive.
std::uint32_t randomInRange(std::uint32_t lowest, std::uint32_t highest);
// Two outputs, the first as the high half.
std::uint64_t randomUint64();

}  // namespace tuq::utils

#endif
