// Reader of the installer's catalogue of installed applications: the description of one
// application, the application of a store id, and the registered applications that were
// uninstalled or changed version.
#ifndef PAV_DEVICE_APPCATALOG_H
#define PAV_DEVICE_APPCATALOG_H

#include "runtime/pps/Connection.h"
#include "runtime/pps/Path.h"

#include <boost/optional.hpp>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace pav::db {
class MasterDb;
}

namespace orv::json::parser {
class Object;
}

namespace pav::device {

class AppCatalog : public orv::pps::Connection {
public:
    struct AppInfo {
        // Throws pav::device::invalid_format when the values are not valid.
        AppInfo(int gid, std::string name, std::string vendor, std::string version, std::string packageId,
                boost::optional<std::string> bazaarlyId, std::string iconPath, bool isOrvInternalApp,
                bool iconRequired);

        int gid;
        std::string name;
        std::string vendor;
        std::string version;
        std::string packageId;
        boost::optional<std::string> bazaarlyId;
        std::string iconPath;
        bool isOrvInternalApp;

    private:
        void prv_validate(bool iconRequired) const;
    };

    using AppsChanged = std::function<void(std::set<int> const&)>;
    using DnameOf = std::function<std::string(int)>;

    // Builds the connection on the catalogue; the owner connects it.
    AppCatalog(db::MasterDb& database, AppsChanged const& appsChanged, orv::io::AsyncLoop& loop, DnameOf const& dnameOf,
               orv::pps::Path const& catalogue, std::string const& appsDirectory);

    // Both read the catalogue afresh; nothing is cached.
    std::unique_ptr<AppInfo> getAppInfo(int gid);
    std::string getDnameByBazaarlyId(std::string const& id);

protected:
    void onObject(orv::pps::Object const& object) override;

private:
    std::unique_ptr<orv::pps::Object> prv_readCatalogue() const;
    std::unique_ptr<AppInfo> prv_appInfo(orv::pps::Object const& object, int gid) const;
    std::string prv_bazaarlyId(orv::json::parser::Object const& record, int gid) const;
    std::string prv_iconPath(orv::json::parser::Object const& record, int gid) const;
    bool prv_filter(orv::pps::Object const& object, std::set<int>& gids) const;

    db::MasterDb& m_database;
    AppsChanged m_appsChanged;
    DnameOf m_dnameOf;
    orv::pps::Path m_catalogue;
    std::string m_appsDirectory;
};

}  // namespace pav::device

#endif
