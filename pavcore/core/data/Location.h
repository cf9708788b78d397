// A location shared in a chat (list "location").
#ifndef PAV_DATA_LOCATION_H
#define PAV_DATA_LOCATION_H

#include <boost/optional/optional.hpp>
#include "pavcore/core/data/ListContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}
namespace orv::json {
class Object;
}
namespace orv::json::parser {
class Object;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class Location {
public:
    using List = std::vector<std::unique_ptr<Location>>;

    static std::string const listType;

    // A received location; empty optionals are stored as null.
    static Location create(db::MasterDb& database, std::string const& latitude, std::string const& longitude,
                           boost::optional<std::string> const& altitude, boost::optional<std::string> const& accuracy,
                           boost::optional<std::string> const& name, boost::optional<std::string> const& street,
                           boost::optional<std::string> const& city, boost::optional<std::string> const& state,
                           boost::optional<std::string> const& country, boost::optional<std::string> const& postalCode);
    // A location the UI adds; coordinates must be finite numbers, written without trailing text.
    static Location createFromElement(ListContext const& context, orv::json::parser::Object const& element);
    // orv::db::db_error when missing.
    static Location loadByUiId(db::MasterDb& database, std::string const& uiId);
    static Location loadById(db::MasterDb& database, std::int64_t id);
    static bool loadAll(ListContext const& context, List& locations);
    static bool remove(db::MasterDb& database, std::int64_t id);
    static bool collectForConversation(db::MasterDb& database, std::int64_t conversationId,
                                       std::vector<std::int64_t>& ids);
    static bool removeForConversation(db::MasterDb& database, std::int64_t conversationId,
                                      std::vector<std::int64_t>& removedIds);
    static bool removeAll(db::MasterDb& database, std::vector<std::int64_t>& removedIds);

    // The stored text of a coordinate; throws orv::json::parser::exception for anything but a finite number.
    static std::string normalise(std::string const& text, bool format);

    void writeJson(orv::json::Object& element) const;

    db::MasterDb& database;
    std::int64_t id = 0;
    boost::optional<std::string> uiId;
    std::string latitude;
    std::string longitude;
    boost::optional<std::string> altitude;
    boost::optional<std::string> accuracy;
    boost::optional<std::string> name;
    boost::optional<std::string> street;
    boost::optional<std::string> city;
    boost::optional<std::string> state;
    boost::optional<std::string> country;
    boost::optional<std::string> postalCode;

private:
    explicit Location(db::MasterDb& database);
    void prv_insert();
    void prv_readRow(orv::db::Executor& row);
    static Location prv_load(db::MasterDb& database, std::string const& where, std::string const& failure,
                             void (*bind)(orv::db::Executor&, void const*), void const* key);
};

}  // namespace pav::data

#endif
