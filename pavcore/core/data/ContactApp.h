// An application that a contact uses, with the state of the contact's box of it.
#ifndef PAV_DATA_CONTACTAPP_H
#define PAV_DATA_CONTACTAPP_H

#include "pavcore/core/data/RemovedUri.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class ContactApp {
public:
    using List = std::vector<std::unique_ptr<ContactApp>>;

    // Stores the contact's application, or rewrites its ids when present (the box state stays).
    ContactApp(db::MasterDb& database, std::int64_t contactId, std::int64_t pcid, std::string const& appVersion,
               std::string const& ppid, std::string const& handle);
    // not_found "Can't load ContactApp for contactId=".
    ContactApp(db::MasterDb& database, std::int64_t contactId, std::int64_t pcid);
    // Through the user's contact; not_found "User exists but has no contact".
    static ContactApp loadByUser(db::MasterDb& database, std::int64_t userId, std::int64_t pcid);
    // not_found "Can't load ContactApp for id=".
    static ContactApp loadById(db::MasterDb& database, std::int64_t contactAppId);

    static bool exists(db::MasterDb& database, boost::optional<std::int64_t> const& contactId,
                       boost::optional<std::int64_t> const& pcid);
    static bool loadAll(db::MasterDb& database, List& apps, boost::optional<std::int64_t> const& contactId,
                        boost::optional<std::int64_t> const& pcid);
    // All of the contact's applications, or the one of pcid; reports the pcids, the shown boxes
    // and the items that went.
    static bool remove(db::MasterDb& database, std::int64_t contactId, std::vector<std::int64_t>& pcids,
                       std::vector<RemovedUri>& removedBoxes, std::vector<RemovedUri>& removedItems,
                       boost::optional<std::int64_t> const& pcid = boost::none);

    static ContactApp fromRow(db::MasterDb& database, orv::db::Executor& row);

    db::MasterDb* database;
    std::int64_t contactAppId = 0;
    std::int64_t userId = 0;
    std::int64_t contactId = 0;
    std::int64_t appId = 0;
    std::string appVersion;
    std::string ppid;
    std::int64_t pcid = 0;
    std::string handle;
    bool read = false;

private:
    explicit ContactApp(db::MasterDb& database) : database(&database) {}
};

std::ostream& operator<<(std::ostream& out, ContactApp const& app);

}  // namespace pav::data

#endif
