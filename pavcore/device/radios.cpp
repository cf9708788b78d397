#include "pavcore/device/radios.h"

#include "pavcore/device/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/Permissions.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/ConnectionOptions.h"
#include "runtime/pps/File.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/exceptions.h"

#include <unistd.h>

namespace pav::device {

namespace {

struct Radio {
    char const* function;  // log prefix
    char const* what;      // "wifi" or "cellular"
    char const* attribute;
    char const* onValue;
};

constexpr Radio wifi{"pav::device::isWifiRadioOn", "wifi", "wifi_power", "on"};
constexpr Radio cellular{"pav::device::isCellularRadioOn", "cellular", "power_status", "ON"};

// The status attribute's value; the file is closed on every way out.
std::string readStatus(Radio const& radio, orv::pps::Path const& path) {
    orv::pps::File file(path, orv::pps::File::Mode::Read, orv::os::Permissions(0640, getuid(), getgid()),
                        orv::pps::ConnectionOptions{});
    std::unique_ptr<orv::pps::Object> object = file.read();
    if (!object)
        throw read_error(std::string("Unable to read ") + radio.what + " radio status; failed to parse contents of " +
                         path.path());
    orv::pps::Attribute const* value = object->get(radio.attribute);
    if (!value)
        throw invalid_format(std::string("Missing required attribute '") + radio.attribute + "' in " + path.path());
    ORV_LOG(6) << radio.function << ": " << radio.attribute << " is " << value->m_value;
    return value->m_value;
}

}  // namespace

bool isWifiRadioOn(orv::pps::Path const& path) {
    try {
        return readStatus(wifi, path) == wifi.onValue;
    } catch (orv::pps::pps_error const& e) {
        throw read_error(std::string("Unable to read wifi radio status: ") + e.what());
    }
}

bool isCellularRadioOn(orv::pps::Path const& path) {
    try {
        return readStatus(cellular, path) == cellular.onValue;
    } catch (orv::pps::open_error const& e) {
        ORV_LOG(4) << cellular.function << ": Cannot open the path " << path.path() << ": " << e.what()
                   << "; ignoring error and returning false";
        return false;
    } catch (orv::pps::pps_error const& e) {
        throw read_error(std::string("Unable to read cellular radio status: ") + e.what());
    }
}

bool areRadiosOff() {
    if (isCellularRadioOn("/pps/services/cellular/radioctrl/status_public")) return false;
    return !isWifiRadioOn("/pps/services/wifi/status_public");
}

}  // namespace pav::device
