#include "pavcore/device/LocationClient.h"

#include <ostream>

namespace pav::device {

char const* const LocationClient::st_path = "/pps/services/geolocation/country/status";
char const* const LocationClient::st_attribute = "countryCode";

LocationClient::LocationClient(orv::io::AsyncLoop& loop, Updater const& updater, orv::pps::Path const& path)
    : AttributeFollower(loop, updater, path, st_attribute) {
    // An object that can't be opened yet is retried by the connection.
    connect();
}

void LocationClient::print(std::ostream& out) const {
    out << "pav::device::LocationClient[";
    pro_printDetails(out);
    out << "]";
}

}  // namespace pav::device
