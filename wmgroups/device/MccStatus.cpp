#include "wmgroups/device/MccStatus.h"

#include <chrono>
#include <ostream>

namespace tuq::device {

std::ostream& operator<<(std::ostream& out, MccStatus const& status) {
    return out << "TUQ::device::MccStatus[" << status.m_mcc << "]";
}

MccStatus::MccStatus(std::string const& radioPath, std::string const& networkPath, Clock clock)
    : m_radio(radioPath),
      m_network(networkPath),
      m_clock(clock ? std::move(clock) : Clock([] {
          return static_cast<std::uint64_t>(
              std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                  .count());
      })),
      m_nextCheck(m_clock()) {}

utils::MccInfo::Status MccStatus::refresh() {
    std::uint64_t const now = m_clock();
    if (now < m_nextCheck) return Unchanged;
    m_nextCheck = now + st_throttleMs;
    m_radio.update();
    m_network.update();
    if (m_radio.m_mcc == 0) {
        if (m_network.m_ipAddress.empty()) return NoNetwork;
        if (m_network.m_ipAddress == m_lastIpAddress) return Unchanged;
        m_lastIpAddress = m_network.m_ipAddress;
        return NeedsLookup;
    }
    m_lastIpAddress = m_network.m_ipAddress;
    if (m_mcc == m_radio.m_mcc) return Unchanged;
    m_mcc = m_radio.m_mcc;
    return Changed;
}

}  // namespace tuq::device
