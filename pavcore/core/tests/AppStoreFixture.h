// The store fixture on a copy of one master database built once per test program, with
// helpers for applications, registrations and contact applications, and a settable clock.
#ifndef PAV_CORE_TESTS_APPSTOREFIXTURE_H
#define PAV_CORE_TESTS_APPSTOREFIXTURE_H

#include "pavcore/core/tests/StoreFixture.h"
#include "runtime/log/SlogHelper.h"

#include <boost/filesystem/operations.hpp>

#include <string>

namespace pav::test {

class AppStoreFixture : public StoreFixture {
protected:
    static constexpr std::int64_t now = 1700000000;  // seconds

    void SetUp() override {
        boost::filesystem::copy_file(templatePath(), m_path);
        open();
        m_clock = orv::io::Clock([] { return now * 1000 + 250; });
    }

    // An application row; returns its AppId.
    long long addApp(long long pcid, std::string const& name = "App") {
        exec("insert into Apps (Pcid, Name, Vendor, BazaarlyId, IconHash, IsDownloadInvitationIgnored) values (" +
             std::to_string(pcid) + ", '" + name + "', 'Vendor', null, null, 0)");
        return number("select AppId from Apps where Pcid = " + std::to_string(pcid));
    }
    // A registration of the application, confirmed and filled in unless told otherwise.
    long long addProfileApp(long long appId, std::string const& dname, int gid = 100, std::string const& status = "0",
                            std::string const& expiry = "null", std::string const& ppid = "'ppid'",
                            std::string const& boxVersion = "null") {
        exec(
            "insert into ProfileApps (AppId, AppVersion, Uuid, AppInstanceId, PackageId, PlatformAccessExpiry, "
            "PavServerRegStatus, Ppid, Handle, Gid, Dname, AppBoxVersion, LastAppBoxItemExternalId, "
            "IsOrvInternalApp, ApiType, Read) values (" +
            std::to_string(appId) + ", '1.0', 'uuid', 7, 'pkg', " + expiry + ", " + status + ", " + ppid +
            ", 'handle', " + std::to_string(gid) + ", '" + dname + "', " + boxVersion + ", 0, 0, null, 0)");
        return number("select max(ProfileAppId) from ProfileApps");
    }
    long long addContactApp(long long contactId, long long appId, std::string const& boxVersion = "null") {
        exec("insert into ContactApps (ContactId, AppId, AppVersion, Ppid, Handle, AppBoxVersion, Read) values (" +
             std::to_string(contactId) + ", " + std::to_string(appId) + ", '2.0', 'cppid', 'chandle', " + boxVersion +
             ", 0)");
        return number("select max(ContactAppId) from ContactApps");
    }
    // A user with a contact row; returns the user id.
    long long addContactUser(long long regId, long long* contactId = nullptr) {
        long long const userId = addUser(std::to_string(regId));
        long long const contact = addContact(userId);
        if (contactId) *contactId = contact;
        return userId;
    }

private:
    // Built with the fixture's own set-up, then copied for every test: creating the schema is
    // the slow part.
    std::string const& templatePath() {
        static TempDir st_dir;
        static std::string const st_path = [this] {
            std::string const path = st_dir.file("template.db");
            {
                db::MasterDb master(m_library, path, m_config, m_clock);
                orv::db::Statement pin(master.m_database, std::string("update Profile set Pin = '") + localPin + "'");
                orv::db::Executor(pin).run();
                orv::db::Statement own(
                    master.m_database,
                    std::string("insert into UserPins (UserId, Pin) values (0, '") + localPin + "')");
                orv::db::Executor(own).run();
                orv::db::Statement category(
                    master.m_database, "insert into Categories (CategoryId, Name, IsDefault) values (1, 'General', 1)");
                orv::db::Executor(category).run();
            }
            return path;
        }();
        return st_path;
    }
};

}  // namespace pav::test

#endif
