#include "protocol/qmt/SendResult.h"

#include "protocol/qmt/detail/printBits.h"

namespace orv::qmt {

std::ostream& operator<<(std::ostream& out, SendResult::type result) {
    static detail::BitName const names[] = {{SendResult::TemporaryFailure, "TemporaryFailure"},
                                            {SendResult::PermanentFailure, "PermanentFailure"}};
    return detail::printBits(out, result, "Ok", names, 2);
}

}  // namespace orv::qmt
