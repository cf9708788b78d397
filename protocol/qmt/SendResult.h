// Outcome of a transport send.
#ifndef ORV_QMT_SENDRESULT_H
#define ORV_QMT_SENDRESULT_H

#include <cstdint>
#include <iosfwd>

namespace orv::qmt {

struct SendResult {
    enum type : std::uint32_t { Ok = 0, TemporaryFailure = 1, PermanentFailure = 2 };
};

// Printed as a bit set: "Ok", "TemporaryFailure", "PermanentFailure".
std::ostream& operator<<(std::ostream& out, SendResult::type result);

}  // namespace orv::qmt

#endif
