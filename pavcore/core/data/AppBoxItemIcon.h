// A picture of box items, kept once per application and picture number (list "profileBoxImage").
#ifndef PAV_DATA_APPBOXITEMICON_H
#define PAV_DATA_APPBOXITEMICON_H

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv::json {
class Object;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class AppBoxItemIcon {
public:
    using List = std::vector<std::unique_ptr<AppBoxItemIcon>>;
    static std::string const listType;

    // Stores a picture; an existing (application, number) throws orv::db::db_error.
    AppBoxItemIcon(db::MasterDb& database, std::int64_t appId, std::int32_t externalId,
                   boost::optional<std::string> const& data, boost::optional<std::string> const& hash);
    // not_found "AppBoxItemIcon id=".
    AppBoxItemIcon(db::MasterDb& database, std::int64_t iconId);
    // not_found "AppBoxItemIcon pcid=".
    static AppBoxItemIcon load(db::MasterDb& database, std::int64_t pcid, std::int32_t externalId);

    // Errors propagate.
    static bool exists(db::MasterDb& database, std::int64_t pcid, std::int32_t externalId);
    static bool loadAll(db::MasterDb& database, std::int64_t appId, List& icons);

    // Fills in or replaces the picture.
    bool update(boost::optional<std::string> const& data, boost::optional<std::string> const& hash);

    void writeJson(orv::json::Object& element) const;

    db::MasterDb* database;
    std::int64_t iconId = 0;
    std::int64_t appId = 0;
    std::int32_t externalId = 0;
    boost::optional<std::string> data;
    boost::optional<std::string> hash;

private:
    explicit AppBoxItemIcon(db::MasterDb& database) : database(&database) {}
};

std::ostream& operator<<(std::ostream& out, AppBoxItemIcon const& icon);

}  // namespace pav::data

#endif
