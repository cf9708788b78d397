#include "protocol/qmt/MessageIn.h"

#include <ostream>

namespace orv::qmt {

std::ostream& operator<<(std::ostream& out, MessageIn const& message) {
    return out << "orv::qmt::MessageIn[id=" << message.id << " size=" << message.size << " from=" << message.from
               << "]";
}

}  // namespace orv::qmt
