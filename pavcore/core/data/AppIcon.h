// The icon picture of an application, one per application.
#ifndef PAV_DATA_APPICON_H
#define PAV_DATA_APPICON_H

#include <cstdint>
#include <iosfwd>
#include <string>

namespace pav::db {
class MasterDb;
}

namespace pav::data {

class AppIcon {
public:
    // Stores or replaces the icon and the application's IconHash, in one transaction.
    AppIcon(db::MasterDb& database, std::int64_t appId, std::string const& data, std::string const& iconHash);
    // not_found "AppIcon not found appId=".
    AppIcon(db::MasterDb& database, std::int64_t appId);

    std::int64_t appId;
    std::string data;
    std::string iconHash;
};

std::ostream& operator<<(std::ostream& out, AppIcon const& icon);

}  // namespace pav::data

#endif
