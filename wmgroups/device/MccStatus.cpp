#include "wmgroups/device/MccStatus.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <ostream>
#include <utility>

namespace tuq::device {

std::ostream& operator<<(std::ostream& out, MccStatus const& status) {
    return out << "TUQ::device::MccStatus[" << status.m_mcc << "]";
}

MccStatus::MccStatus(std::string const& radioPath, std::string const& networkPath, orv::io::Clock clock)
    : m_radio(radioPath), m_network(networkPath), m_clock(std::move(clock)), m_nextCheck(m_clock.monotonic()) {}

utils::MccInfo::Status MccStatus::refresh() {
    orv::io::TimePoint const now = m_clock.monotonic();
    if (now < m_nextCheck) return Unchanged;
    m_nextCheck = now;
    m_nextCheck.addMilliseconds(boost::posix_time::milliseconds(st_throttleMs));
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
