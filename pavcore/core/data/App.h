// An application of the phone's application platform, known once by its pcid (list "tpa").
#ifndef PAV_DATA_APP_H
#define PAV_DATA_APP_H

#include <boost/optional/optional.hpp>
#include "pavcore/core/data/ListContext.h"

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

class App {
public:
    // A change keyed by pcid; an absent value leaves its column alone.
    struct Update {
        explicit Update(std::int64_t pcid) : pcid(pcid) {}
        void writeJson(orv::json::Object& element) const;
        static std::string const listType;

        std::int64_t pcid;
        boost::optional<std::string> name;
        boost::optional<std::string> vendor;
        boost::optional<std::string> bazaarlyId;
        boost::optional<bool> isDownloadInvitationIgnored;
        boost::optional<std::string> iconHash;
    };

    static std::string const listType;

    // Stores a new application; a stored pcid throws orv::db::db_error.
    App(db::MasterDb& database, std::int64_t pcid, std::string const& name, std::string const& vendor,
        bool isDownloadInvitationIgnored, boost::optional<std::string> const& bazaarlyId);
    // Loads by pcid; not_found "Can't load App for pcid=".
    App(db::MasterDb& database, std::int64_t pcid);

    // By pcid with the registration's gid and internal flag; not_found as above.
    static App loadJoined(db::MasterDb& database, std::int64_t pcid);
    // not_found "Can't load App for AppId=".
    static App loadById(db::MasterDb& database, std::int64_t appId);

    static bool exists(db::MasterDb& database, std::int64_t pcid);
    static bool ignoredForDownloadInvitations(db::MasterDb& database, std::int64_t pcid);
    // True once run, also for an unknown pcid; the icon hash is not written here.
    static bool update(db::MasterDb& database, Update const& update);
    // The UI's change of a "tpa" element: only "ignoreDownload".
    static bool change(ListContext const& context, orv::json::parser::Object const& object);
    // With gid and internal flag.
    static bool loadAll(ListContext const& context, std::vector<std::unique_ptr<App>>& apps);
    static bool loadAllPlain(db::MasterDb& database, std::vector<std::unique_ptr<App>>& apps);
    // Deletes every application nothing refers to, with its icons.
    static void removeUnusedApps(db::MasterDb& database);

    void writeJson(orv::json::Object& element) const;

    db::MasterDb* database;
    std::int64_t appId = 0;
    std::int64_t pcid = 0;
    std::string name;
    std::string vendor;
    boost::optional<std::string> bazaarlyId;
    boost::optional<std::string> iconHash;
    boost::optional<std::int32_t> gid;
    bool isInternal = false;
    bool isDownloadInvitationIgnored = false;

    // Row readings: Plain fills the Apps columns, Joined adds the registration's gid and flag.
    struct Plain {};
    struct Joined {};
    static App fromRow(db::MasterDb& database, orv::db::Executor& row, Plain);
    static App fromRow(db::MasterDb& database, orv::db::Executor& row, Joined);

private:
    explicit App(db::MasterDb& database) : database(&database) {}
};

std::ostream& operator<<(std::ostream& out, App const& app);

}  // namespace pav::data

#endif
