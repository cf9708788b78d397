// Whether the phone's radios are switched on, read from their status objects at each call.
#ifndef PAV_DEVICE_RADIOS_H
#define PAV_DEVICE_RADIOS_H

#include "runtime/pps/Path.h"

namespace pav::device {

// Both throw pav::device::read_error or pav::device::invalid_format.
bool isWifiRadioOn(orv::pps::Path const& path);
// A status object that cannot be opened (no cellular radio) counts as off.
bool isCellularRadioOn(orv::pps::Path const& path);
// Neither the cellular radio nor Wi-Fi is on; Wi-Fi is read only when the cellular radio is off.
bool areRadiosOff();

}  // namespace pav::device

#endif
