// An invitation to download an application, received from or sent to a contact
// (list "tpaDownloadInvitation", received ones only).
#ifndef PAV_DATA_DOWNLOADINVITATION_H
#define PAV_DATA_DOWNLOADINVITATION_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/Uri.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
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

class DownloadInvitation {
public:
    using List = std::vector<std::unique_ptr<DownloadInvitation>>;

    static std::string const listType;
    static std::string const uriKey;

    // Received invitations start unread, sent ones read; throws orv::db::db_error.
    static DownloadInvitation create(db::MasterDb& database, std::int64_t contactId, std::int64_t pcid, bool incoming);
    static DownloadInvitation load(db::MasterDb& database, std::int64_t id);
    // The invitation of a UI element's "id"; a bad URI throws orv::json::parser::exception.
    static DownloadInvitation fromElement(ListContext const& context, orv::json::parser::Object const& element);
    // The received invitations.
    static bool loadAll(ListContext const& context, List& invitations);
    // The UI's "read" of an element; whether a row changed.
    static bool applyListChange(ListContext const& context, orv::json::parser::Object const& element);
    static bool remove(db::MasterDb& database, std::int64_t id);
    // Every received invitation for the application.
    static bool remove(db::MasterDb& database, std::int64_t pcid, std::vector<RemovedUri>& removed);
    // Every sent invitation to the contact; their pcids.
    static bool remove(db::MasterDb& database, std::int64_t contactId, std::vector<std::int64_t>& pcids);

    // The received (incoming) or sent invitation of a contact for an application.
    static boost::optional<std::int64_t> findId(db::MasterDb& database, std::int64_t contactId, std::int64_t pcid,
                                                bool incoming);
    // ProfileEventFlags' count of unread received invitations (of both kinds).
    static std::int64_t loadNewInviteCount(db::MasterDb& database);

    void writeJson(orv::json::Object& element) const;

    db::MasterDb* database;
    std::int64_t id = 0;
    Uri uri;
    std::int64_t userId = 0;
    Uri userUri;
    std::int64_t pcid = 0;
    std::uint64_t timestamp = 0;
    bool incoming = false;
    bool read = false;

private:
    explicit DownloadInvitation(db::MasterDb& database) : database(&database) {}
    static DownloadInvitation prv_fromRow(db::MasterDb& database, orv::db::Executor& row);
};

std::ostream& operator<<(std::ostream& out, DownloadInvitation const& invitation);

}  // namespace pav::data

#endif
