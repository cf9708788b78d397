// Whether the country of the phone's location changed: the radio's MCC, else the IP address; read
// at most once per 5 seconds.
#ifndef TUQ_DEVICE_MCCSTATUS_H
#define TUQ_DEVICE_MCCSTATUS_H

#include "runtime/io/Clock.h"
#include "wmgroups/device/NetworkStatus.h"
#include "wmgroups/device/RadioStatus.h"
#include "wmgroups/utils/MccInfo.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace tuq::device {

class MccStatus final : public utils::MccInfo {
public:
    // Monotonic milliseconds.
    static constexpr std::uint64_t st_throttleMs = 5000;

    // The throttle runs on the clock's monotonic time.
    MccStatus(std::string const& radioPath, std::string const& networkPath, orv::io::Clock clock);

    Status refresh() override;

    RadioStatus m_radio;
    NetworkStatus m_network;

private:
    orv::io::Clock const m_clock;
    std::string m_lastIpAddress;
    orv::io::TimePoint m_nextCheck;
};

std::ostream& operator<<(std::ostream& out, MccStatus const& status);

}  // namespace tuq::device

#endif
