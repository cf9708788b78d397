// Whether the country of the phone's location changed: the radio's MCC, else the IP address; read
// at most once per 5 seconds.
#ifndef TUQ_DEVICE_MCCSTATUS_H
#define TUQ_DEVICE_MCCSTATUS_H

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
    using Clock = std::function<std::uint64_t()>;
    static constexpr std::uint64_t st_throttleMs = 5000;

    MccStatus(std::string const& radioPath, std::string const& networkPath, Clock clock = Clock());

    Status refresh() override;

    RadioStatus m_radio;
    NetworkStatus m_network;

private:
    Clock m_clock;
    std::string m_lastIpAddress;
    std::uint64_t m_nextCheck;
};

std::ostream& operator<<(std::ostream& out, MccStatus const& status);

}  // namespace tuq::device

#endif
