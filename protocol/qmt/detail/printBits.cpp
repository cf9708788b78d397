#include "protocol/qmt/detail/printBits.h"

#include "runtime/string/Print.h"

#include <ostream>

namespace orv::qmt::detail {

std::ostream& printBits(std::ostream& out, std::uint32_t value, char const* zeroName, BitName const* names,
                        std::size_t count) {
    if (value == 0) return out << zeroName;
    bool first = true;
    for (std::size_t i = 0; i < count; ++i) {
        if (!(value & names[i].bit)) continue;
        out << (first ? "" : "|") << names[i].name;
        first = false;
        value &= ~names[i].bit;
    }
    if (value != 0) {
        if (!first) out << "|";
        orv::string::printHex(out, value);
    }
    return out;
}

}  // namespace orv::qmt::detail
