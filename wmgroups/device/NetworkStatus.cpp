#include "wmgroups/device/NetworkStatus.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/File.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/exceptions.h"
#include "wmgroups/device/plainPps.h"
#include "wmgroups/utils/print.h"

#include <ostream>

namespace tuq::device {

namespace {

std::string const st_interfaces = "/pps/services/networking/interfaces/";

#define NETWORK_LOG(severity) ORV_LOG(severity) << *this

// One name below the interfaces folder: no separator, no "..", nothing outside printable ASCII.
bool isInterfaceName(std::string const& name) {
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        if (c <= 0x20 || c >= 0x7F) return false;
    }
    return true;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, NetworkStatus const& status) {
    return out << "TUQ::device::NetworkStatus[" << status.m_ipAddress << "]";
}

NetworkStatus::NetworkStatus(std::string const& path) {
    try {
        m_status = openPlainPps(path);
        m_freshStatus = true;
        NETWORK_LOG(5) << ": opened \"" << path << "\"";
        update();
    } catch (orv::pps::pps_error const& e) {
        NETWORK_LOG(2) << ": failed to open \"" << path << "\" - " << e.what();
    }
}

NetworkStatus::~NetworkStatus() = default;

void NetworkStatus::update() {
    if (!m_status) {
        NETWORK_LOG(2) << ": file not open";
        return;
    }
    bool const fresh = m_freshStatus;
    m_freshStatus = false;
    bool opened = false;
    if (std::unique_ptr<orv::pps::Object> status = readIfChanged(*m_status, fresh)) {
        NETWORK_LOG(6) << ": network status changed";
        orv::pps::Attribute const* name = status->get("default_interface");
        if (name && name->m_value != m_interface) {
            m_interface = name->m_value;
            m_ipAddress.clear();
            NETWORK_LOG(6) << ": interface changed - " << utils::escaped(m_interface);
            m_interfaceFile.reset();
            if (!isInterfaceName(m_interface)) {
                NETWORK_LOG(2) << ": failed to open " << utils::escaped(m_interface) << " - not an interface name";
                return;
            }
            try {
                m_interfaceFile = openPlainPps(st_interfaces + m_interface);
                opened = true;
                NETWORK_LOG(5) << ": opened " << m_interface;
            } catch (orv::pps::pps_error const& e) {
                NETWORK_LOG(2) << ": failed to open " << m_interface << " - " << e.what();
                return;
            }
        }
    }
    if (!m_interfaceFile) {
        NETWORK_LOG(5) << ": no network connection";
        return;
    }
    std::unique_ptr<orv::pps::Object> interface = readIfChanged(*m_interfaceFile, opened);
    if (!interface) {
        NETWORK_LOG(5) << ": no change to IP address";
        return;
    }
    if (orv::pps::Attribute const* addresses = interface->get("ip_addresses")) {
        m_ipAddress = addresses->m_value;
        NETWORK_LOG(5) << ": new IP address = " << m_ipAddress;
    }
}

}  // namespace tuq::device
