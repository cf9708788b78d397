#include "runtime/device/readers.h"

#include "runtime/device/exceptions.h"
#include "runtime/os/OpenFile.h"
#include "runtime/os/Permissions.h"
#include "runtime/pin/Pin.h"
#include "runtime/pin/exceptions.h"
#include "runtime/pps/File.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/Path.h"
#include "runtime/pps/exceptions.h"

#include <unistd.h>
#include <boost/regex.hpp>

namespace orv::device {

namespace {
char const* const versionPattern = "^\\s*([0-9]{1,5}\\.[0-9]{1,5}\\.[0-9]{1,5}\\.[0-9]{1,5})\\s*$";
}

pin::Pin readDeviceInfoPin(pps::Path const& path) {
    pin::Pin result = pin::Pin::m_zero;
    std::string value;
    try {
        pps::File file(path, pps::File::Mode::Read, os::Permissions(0640, getuid(), getgid()),
                       pps::ConnectionOptions{});
        std::unique_ptr<pps::Object> object = file.read();
        if (!object) throw read_error("Unable to read device information; failed to parse contents of " + path.path());
        pps::Attribute const* pin = object->get("PIN");
        if (!pin) throw invalid_format("Missing required attribute 'PIN' in " + path.path());
        value = pin->m_value;
    } catch (pps::pps_error const& e) {
        throw read_error(std::string("Unable to read device information: ") + e.what());
    }
    if (value.compare(0, 2, "0x") == 0) value.erase(0, 2);
    try {
        result = pin::Pin(value);
    } catch (pin::invalid_pin const& e) {
        throw invalid_format(std::string(e.what()) + " read from " + path.path());
    }
    return result;
}

std::string readOsVersion(std::string const& path) {
    std::string content;
    if (!os::readFile(path, content)) throw read_error("Unable to read OS version from: " + path);
    boost::smatch match;
    if (!boost::regex_search(content, match, boost::regex(versionPattern, boost::regex::perl)))
        throw invalid_format("The OS version read from: " + path +
                             " does not match expected format: " + versionPattern);
    return match[1];
}

}  // namespace orv::device
