// A contact as another application on the phone sees it (list "platformContact").
#ifndef PAV_DATA_PLATFORMCONTACT_H
#define PAV_DATA_PLATFORMCONTACT_H

#include "pavcore/core/data/Uri.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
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

class PlatformContact {
public:
    // A user that has an application (list "platformUser").
    struct PlatformUser {
        PlatformUser(db::MasterDb& database, Uri const& userUri) : database(&database), userUri(userUri) {}
        void writeJson(orv::json::Object& element) const;
        static std::string const listType;
        db::MasterDb* database;
        Uri userUri;
    };

    // not_found when the user has no contact or the contact not that application.
    PlatformContact(db::MasterDb& database, Uri const& userUri, std::int64_t pcid);

    // The users whose contact has the application.
    static bool loadAll(db::MasterDb& database, std::int64_t pcid, std::vector<std::unique_ptr<PlatformUser>>& users);

    void writeJson(orv::json::Object& element) const;

    static std::string const listType;
    static std::string const userId;

    Uri userUri;
    boost::optional<std::string> ppid;
    boost::optional<std::string> displayName;
    boost::optional<std::string> personalMessage;
    boost::optional<std::int64_t> personalMessagePcid;
    boost::optional<std::string> currentStatus;
    boost::optional<bool> showBusy;
    boost::optional<std::int32_t> platformVersion;
    boost::optional<std::string> appVersion;
    boost::optional<std::string> handle;
    boost::optional<std::string> avatarId;
    boost::optional<std::string> avatarMimeType;
};

}  // namespace pav::data

#endif
