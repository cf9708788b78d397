// Follows the phone's time zone, for the profile's time zone: every update of "_CS_TIMEZONE" goes to the updater.
#ifndef PAV_DEVICE_TIMEZONECLIENT_H
#define PAV_DEVICE_TIMEZONECLIENT_H

#include "pavcore/device/detail/AttributeFollower.h"

namespace pav::device {

class TimeZoneClient : public detail::AttributeFollower {
public:
    static char const* const st_path;
    static char const* const st_attribute;

    // The updater gets every value read, also one equal to the last; it decides what changed.
    TimeZoneClient(orv::io::AsyncLoop& loop, Updater const& updater, orv::pps::Path const& path);

    void print(std::ostream& out) const override;
};

}  // namespace pav::device

#endif
