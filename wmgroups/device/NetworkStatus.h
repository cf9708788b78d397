// The IP address of the phone's default network interface, from the networking objects.
#ifndef TUQ_DEVICE_NETWORKSTATUS_H
#define TUQ_DEVICE_NETWORKSTATUS_H

#include <iosfwd>
#include <memory>
#include <string>

namespace orv::pps {
class File;
}

namespace tuq::device {

class NetworkStatus {
public:
    explicit NetworkStatus(std::string const& path);
    ~NetworkStatus();

    void update();

    std::string m_ipAddress;
    std::string m_interface;

private:
    std::unique_ptr<orv::pps::File> m_status;
    bool m_freshStatus = false;
    std::unique_ptr<orv::pps::File> m_interfaceFile;
};

std::ostream& operator<<(std::ostream& out, NetworkStatus const& status);

}  // namespace tuq::device

#endif
