#include "runtime/io/UniqueTimes.h"

#include <algorithm>

namespace orv::io {

std::uint64_t UniqueTimes::next() {
    m_last = std::max<std::uint64_t>(std::uint64_t(m_clock.milliseconds()), m_last + 1);
    return m_last;
}

}  // namespace orv::io
