// The local user's registration of an application with the vazozizur.
#ifndef PAV_DATA_PROFILEAPP_H
#define PAV_DATA_PROFILEAPP_H

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class ProfileApp {
public:
    struct PavServerRegStatus {
        enum type : std::int32_t {
            Confirmed = 0,
            Rejected = 1,
            Expired = 2,
            MaximumUsersReached = 3,
        };
    };

    // A change keyed by dname; an absent value leaves its column alone.
    struct Update {
        explicit Update(std::string const& dname) : dname(dname) {}

        std::string dname;
        boost::optional<std::string> appVersion;
        boost::optional<std::int64_t> appInstanceId;
        // Seconds since 1970, 64 bits wide: expiries after 2038 stay positive.
        boost::optional<std::int64_t> platformAccessExpiry;
        boost::optional<PavServerRegStatus::type> serverRegStatus;
        boost::optional<std::string> ppid;
        boost::optional<std::string> handle;
        boost::optional<std::uint64_t> appBoxVersion;
        boost::optional<std::uint32_t> lastAppBoxItemExternalId;
        boost::optional<std::string> apiType;
    };

    // Whether the application of a dname may be listed.
    using Filter = std::function<bool(std::string const& dname)>;
    using List = std::vector<std::unique_ptr<ProfileApp>>;

    // The condition of a confirmed registration whose ids are filled in and whose access has not
    // expired at @now (seconds); the query joins ProfileApps P with Apps A.
    static std::string const registeredCondition;

    // Stores a new registration; "Max registered apps limit reached" at the limit.
    ProfileApp(db::MasterDb& database, std::int64_t appId, std::int32_t gid, std::string const& dname,
               std::string const& appVersion, std::string const& uuid, std::string const& packageId, bool isInternal);
    // not_found "Can not load ProfileApp pcid=".
    ProfileApp(db::MasterDb& database, std::int64_t pcid);

    static ProfileApp loadByDname(db::MasterDb& database, std::string const& dname);
    static ProfileApp loadByGid(db::MasterDb& database, std::int32_t gid);
    static ProfileApp loadByPpid(db::MasterDb& database, std::string const& ppid);

    static std::int64_t count(db::MasterDb& database);
    static bool exists(db::MasterDb& database, boost::optional<std::int64_t> const& pcid,
                       boost::optional<std::int32_t> const& gid);
    static bool isRegistered(db::MasterDb& database, std::string const& dname);
    static bool isAccessAllowed(db::MasterDb& database, Filter const& filter, std::int64_t pcid);
    // The registered and accessible applications that the filter accepts.
    static bool loadAll(db::MasterDb& database, Filter const& filter, List& apps);
    static bool loadAllConfirmedOrRejected(db::MasterDb& database, List& apps);
    static bool loadAllFromGids(db::MasterDb& database, std::set<std::int32_t> const& gids, List& apps);
    static bool loadAllGids(db::MasterDb& database, std::set<std::int32_t>& gids);
    static bool update(db::MasterDb& database, Update const& update);
    // Errors propagate.
    static void remove(db::MasterDb& database, List const& apps);
    static bool remove(db::MasterDb& database, std::int64_t profileAppId);

    static ProfileApp fromRow(db::MasterDb& database, orv::db::Executor& row);

    db::MasterDb* database;
    std::int64_t profileAppId = 0;
    boost::optional<std::string> bazaarlyId;
    std::int64_t appId = 0;
    std::string name;
    std::string vendor;
    std::string appVersion;
    std::string uuid;
    std::int64_t pcid = 0;
    std::int64_t appInstanceId = 0;
    std::string packageId;
    boost::optional<std::int64_t> platformAccessExpiry;
    boost::optional<PavServerRegStatus::type> serverRegStatus;
    std::int32_t gid = 0;
    std::string dname;
    std::string ppid;
    std::string handle;
    bool isInternal = false;
    std::uint32_t lastAppBoxItemExternalId = 0;
    bool read = false;
    boost::optional<std::string> apiType;

private:
    explicit ProfileApp(db::MasterDb& database) : database(&database) {}
};

std::ostream& operator<<(std::ostream& out, ProfileApp const& app);
std::ostream& operator<<(std::ostream& out, ProfileApp::PavServerRegStatus::type status);

}  // namespace pav::data

#endif
