// Facts about the phone read at start-up: the device PIN and the OS version.
#ifndef ORV_DEVICE_READERS_H
#define ORV_DEVICE_READERS_H

#include <string>

namespace orv::pin {
class Pin;
}
namespace orv::pps {
class Path;
}

namespace orv::device {

// The "PIN" attribute of the device-information object; throws read_error or invalid_format.
pin::Pin readDeviceInfoPin(pps::Path const& path);
// The four-number version in the version file; throws read_error or invalid_format.
std::string readOsVersion(std::string const& path);

}  // namespace orv::device

#endif
