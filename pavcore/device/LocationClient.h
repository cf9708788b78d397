// Follows the phone's country, for the profile's location: every update of "countryCode" goes to the updater.
#ifndef PAV_DEVICE_LOCATIONCLIENT_H
#define PAV_DEVICE_LOCATIONCLIENT_H

#include "pavcore/device/detail/AttributeFollower.h"

namespace pav::device {

class LocationClient : public detail::AttributeFollower {
public:
    static char const* const st_path;
    static char const* const st_attribute;

    // The updater gets every value read, also one equal to the last; it decides what changed.
    LocationClient(orv::io::AsyncLoop& loop, Updater const& updater, orv::pps::Path const& path);

    void print(std::ostream& out) const override;
};

}  // namespace pav::device

#endif
