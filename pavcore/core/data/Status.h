// One status the local user can show to contacts (list "status").
#ifndef PAV_DATA_STATUS_H
#define PAV_DATA_STATUS_H

#include <boost/optional/optional.hpp>
#include "pavcore/core/data/ListContext.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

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

class Status {
public:
    static std::string const listType;
    static std::size_t const maxStatusCharacters = 256;

    Status(std::int64_t id, std::string const& status, bool isBusy, bool readOnly);
    // not_found when missing.
    Status(db::MasterDb& database, std::int64_t id);
    // A custom status from a UI request.
    Status(ListContext const& context, orv::json::parser::Object const& request);

    static Status loadDefault(db::MasterDb& database);
    // "Busy" or "Available".
    static Status loadBuiltIn(db::MasterDb& database, bool isBusy);
    // The one status another application may set; reused, rewritten only when it differs.
    static Status setApplicationStatus(db::MasterDb& database, std::string const& status, bool isBusy, bool& inserted,
                                       bool& updated);
    static std::int64_t idFromJson(orv::json::parser::Object const& request);
    static bool loadAll(ListContext const& context, std::vector<std::unique_ptr<Status>>& statuses);
    // A custom or application status only; throws orv::db::db_error otherwise.
    static void update(db::MasterDb& database, std::int64_t id, boost::optional<std::string> const& status,
                       boost::optional<bool> const& isBusy);
    static bool update(db::MasterDb& database, orv::json::parser::Object const& request);
    // True when the status is gone (also when it never existed); false for a built-in one.
    static bool remove(db::MasterDb& database, orv::json::parser::Object const& request);

    void writeJson(orv::json::Object& element) const;

    std::int64_t id;
    std::string status;
    bool isBusy;
    bool readOnly;
};

std::ostream& operator<<(std::ostream& out, Status const& status);

}  // namespace pav::data

#endif
