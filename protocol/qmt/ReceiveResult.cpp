#include "protocol/qmt/ReceiveResult.h"

#include "protocol/qmt/detail/printBits.h"

namespace orv::qmt {

std::ostream& operator<<(std::ostream& out, ReceiveResult::type result) {
    static detail::BitName const names[] = {{ReceiveResult::NotDelivered, "NotDelivered"}};
    return detail::printBits(out, result, "Delivered", names, 1);
}

}  // namespace orv::qmt
