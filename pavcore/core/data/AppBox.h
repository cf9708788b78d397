// The box of one application in one person's profile: the version and read flag kept on the
// local user's ProfileApps row or a contact's ContactApps row (list "profileBox").
#ifndef PAV_DATA_APPBOX_H
#define PAV_DATA_APPBOX_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Uri.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <iosfwd>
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

class AppBox {
public:
    struct Update {
        explicit Update(Uri const& uri) : uri(uri) {}
        void writeJson(orv::json::Object& element) const;
        static std::string const listType;

        Uri uri;  // ProfileAppBox or ContactAppBox
        boost::optional<bool> read;
        boost::optional<std::uint64_t> version;
    };

    // Whether the local user's box of the application with this Dname is listed.
    using Filter = std::function<bool(std::string const& dname)>;
    using List = std::vector<std::unique_ptr<AppBox>>;

    static std::string const listType;

    // A shown box; invalid_uri for another type, not_found "Not found AppBox for boxId=".
    AppBox(db::MasterDb& database, Uri const& boxUri);
    // The shown box of a UI element's "boxId"; errors as orv::json::parser::exception or not_found.
    AppBox(ListContext const& context, orv::json::parser::Object const& object);
    // The box of one application in one person's profile, shown or not.
    AppBox(db::MasterDb& database, std::int64_t pcid, Uri const& userUri);

    // The shown boxes of one person; the local user's only when registered and accepted by the filter.
    static bool loadAll(db::MasterDb& database, Filter const& filter, List& boxes, std::int64_t userId);
    // All shown boxes, the local user's first.
    static bool loadAll(ListContext const& context, Filter const& filter, List& boxes);
    // Sets or clears the version; exactly one row must change.
    static bool setVersion(db::MasterDb& database, std::int64_t pcid, Uri const& userUri,
                           boost::optional<std::uint64_t> const& version);

    // Writes read and version of the box the update names; on success copies them here.
    bool apply(Update const& update);

    void writeJson(orv::json::Object& element) const;

    db::MasterDb* database;
    Uri uri;
    std::int64_t boxId = 0;
    std::int64_t pcid = 0;
    std::int64_t appId = 0;
    std::int64_t userId = 0;
    boost::optional<std::uint64_t> version;
    bool read = false;

private:
    struct Row {};
    AppBox(db::MasterDb& database, orv::db::Executor& row, boost::optional<std::int64_t> const& userId, Row);
    void prv_loadByUri(Uri const& boxUri, std::string const& notFound);
};

std::ostream& operator<<(std::ostream& out, AppBox const& box);

}  // namespace pav::data

#endif
