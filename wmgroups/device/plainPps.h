// Plain (non-server) PPS objects the device clients poll.
#ifndef TUQ_DEVICE_PLAINPPS_H
#define TUQ_DEVICE_PLAINPPS_H

#include <memory>
#include <string>

namespace orv::pps {
class File;
class Object;
}  // namespace orv::pps

namespace tuq::device {

// Opens the object for reading; throws orv::pps::pps_error.
std::unique_ptr<orv::pps::File> openPlainPps(std::string const& path);

// A frame when the object changed since the last read, else nothing. A file just opened gets the
// whole object from the daemon shortly: that first read waits for it a little.
std::unique_ptr<orv::pps::Object> readIfChanged(orv::pps::File& file, bool justOpened = false);

}  // namespace tuq::device

#endif
