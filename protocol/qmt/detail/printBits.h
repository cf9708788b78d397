// Printing of bit sets: "Zero"-like name for 0, else the set bits' names joined by "|", unnamed
// bits as hexadecimal.
#ifndef ORV_QMT_DETAIL_PRINTBITS_H
#define ORV_QMT_DETAIL_PRINTBITS_H

#include <cstdint>
#include <iosfwd>

namespace orv::qmt::detail {

struct BitName {
    std::uint32_t bit;
    char const* name;
};

std::ostream& printBits(std::ostream& out, std::uint32_t value, char const* zeroName, BitName const* names,
                        std::size_t count);

}  // namespace orv::qmt::detail

#endif
