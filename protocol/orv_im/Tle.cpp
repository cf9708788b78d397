#include "protocol/orv_im/Tle.h"

namespace orv::orv_im {

std::ostream& operator<<(std::ostream& out, Tle const& tle) { return tle.print(out, 0); }

}  // namespace orv::orv_im
