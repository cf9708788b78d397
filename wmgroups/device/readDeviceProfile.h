// The service's own profile as the device knows it at start: PIN and screen size.
#ifndef TUQ_DEVICE_READDEVICEPROFILE_H
#define TUQ_DEVICE_READDEVICEPROFILE_H

#include "wmgroups/core/Profile.h"

namespace tuq::device {

// Throws when the device-information object has no valid PIN: the service cannot run without it.
core::Profile readDeviceProfile();

}  // namespace tuq::device

#endif
