#include "protocol/qmt/Flags.h"

#include "protocol/qmt/detail/printBits.h"

namespace orv::qmt {

std::ostream& operator<<(std::ostream& out, Flags::type flags) {
    static detail::BitName const names[] = {{Flags::Multicast, "Multicast"}, {Flags::DeliveryInfo, "DeliveryInfo"}};
    return detail::printBits(out, flags, "Zero", names, 2);
}

}  // namespace orv::qmt
