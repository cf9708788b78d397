#include "pavcore/device/TimeZoneClient.h"

#include <ostream>

namespace pav::device {

char const* const TimeZoneClient::st_path = "/pps/services/confstr/_CS_TIMEZONE";
char const* const TimeZoneClient::st_attribute = "_CS_TIMEZONE";

TimeZoneClient::TimeZoneClient(orv::io::AsyncLoop& loop, Updater const& updater, orv::pps::Path const& path)
    : AttributeFollower(loop, updater, path, st_attribute) {
    // An object that can't be opened yet is retried by the connection.
    connect();
}

void TimeZoneClient::print(std::ostream& out) const {
    out << "pav::device::TimeZoneClient[";
    pro_printDetails(out);
    out << "]";
}

}  // namespace pav::device
