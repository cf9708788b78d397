// Registrations of the local user's applications: the limit, the registered-and-accessible rule
// at its expiry boundary, the loaders and updates.
#include "pavcore/core/data/ProfileApp.h"

#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/AppStoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/bind.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using data::ProfileApp;

class ProfileAppTest : public AppStoreFixture {
protected:
    ProfileApp::Filter const all = [](std::string const&) { return true; };
};

TEST_F(ProfileAppTest, CreatesUpToTheLimit) {
    m_config.maxRegisteredApps = 2;
    close();
    open();
    long long const appId = addApp(1);
    ProfileApp const first(database(), appId, 10, "one", "1.0", "u1", "p1", false);
    EXPECT_EQ(first.profileAppId, number("select ProfileAppId from ProfileApps where Dname = 'one'"));
    ProfileApp(database(), appId, 11, "two", "1.0", "u2", "p2", true);
    try {
        ProfileApp(database(), appId, 12, "three", "1.0", "u3", "p3", false);
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("orv::db::db_error: Max registered apps limit reached", e.what());
    }
    EXPECT_EQ(2, ProfileApp::count(database()));
    EXPECT_EQ(1, count("ProfileApps",
                       "Dname = 'one' and AppInstanceId = 0 and Ppid = '' and Handle = '' and "
                       "PavServerRegStatus is null and AppBoxVersion is null and Read = 0"));
}

// expiry column, status, ppid -> registered and accessible at `now`
TEST_F(ProfileAppTest, RegisteredAndAccessibleRule) {
    struct Case {
        std::string expiry;
        char const* status;
        char const* ppid;
        bool accessible;
    } const cases[] = {
        {"null", "0", "'p'", true},
        {"0", "0", "'p'", true},
        {std::to_string(now + 1), "0", "'p'", true},
        {std::to_string(now), "0", "'p'", false},
        {std::to_string(now - 1), "0", "'p'", false},
        {"null", "1", "'p'", false},
        {"null", "null", "'p'", false},
        {"null", "0", "''", false},
    };
    int gid = 1;
    for (Case const& c : cases) {
        std::string const dname = "app" + std::to_string(gid);
        addProfileApp(addApp(gid), dname, gid, c.status, c.expiry, c.ppid);
        EXPECT_EQ(c.accessible, ProfileApp::isRegistered(database(), dname)) << dname;
        EXPECT_EQ(c.accessible, ProfileApp::isAccessAllowed(database(), all, gid)) << dname;
        ++gid;
    }
    ProfileApp::List apps;
    ASSERT_TRUE(ProfileApp::loadAll(database(), all, apps));
    ASSERT_EQ(3u, apps.size());
    EXPECT_EQ("app1", apps[0]->dname);
    ASSERT_TRUE(ProfileApp::loadAll(
        database(), [](std::string const& d) { return d != "app2"; }, apps));
    EXPECT_EQ(2u, apps.size());
    EXPECT_FALSE(ProfileApp::isAccessAllowed(
        database(), [](std::string const&) { return false; }, 1));
    zel::slog::SlogCapture log;
    EXPECT_FALSE(ProfileApp::isAccessAllowed(database(), all, 404));
    EXPECT_TRUE(
        log.contains("pav::data::ProfileApp::isAccessAllowed: Error checking access for pcid=404: "
                     "pav::data::not_found: Can not load ProfileApp pcid=404"));
}

TEST_F(ProfileAppTest, ConfirmedOrRejectedSelectsBothVerdictsOfNamedApplications) {
    addProfileApp(addApp(1), "confirmed", 1, "0");
    addProfileApp(addApp(2), "rejected", 2, "1");
    addProfileApp(addApp(3), "expired", 3, "2");
    addProfileApp(addApp(0), "confirmedPcid0", 4, "0");
    addProfileApp(addApp(-5), "rejectedNegative", 5, "1");
    exec("pragma foreign_keys = 0");
    addProfileApp(999, "confirmedWithoutApp", 6, "0");
    exec("pragma foreign_keys = 1");
    ProfileApp::List apps;
    ASSERT_TRUE(ProfileApp::loadAllConfirmedOrRejected(database(), apps));
    std::vector<std::string> names;
    for (auto const& app : apps) names.push_back(app->dname);
    EXPECT_EQ((std::vector<std::string>{"confirmed", "rejected", "rejectedNegative"}), names);
}

TEST_F(ProfileAppTest, LoadersByKey) {
    long long const appId = addApp(44, "Name");
    addProfileApp(appId, "dn", 7);
    ProfileApp const byPcid(database(), 44);
    EXPECT_EQ("dn", byPcid.dname);
    EXPECT_EQ("Name", byPcid.name);
    EXPECT_EQ(data::ProfileApp::PavServerRegStatus::Confirmed, *byPcid.serverRegStatus);
    EXPECT_EQ(7, ProfileApp::loadByDname(database(), "dn").gid);
    EXPECT_EQ("dn", ProfileApp::loadByGid(database(), 7).dname);
    EXPECT_EQ("dn", ProfileApp::loadByPpid(database(), "ppid").dname);
    struct Case {
        std::function<void()> load;
        char const* what;
    } const cases[] = {
        {[&] { ProfileApp(database(), 45); }, "pav::data::not_found: Can not load ProfileApp pcid=45"},
        {[&] { ProfileApp::loadByDname(database(), "x"); }, "pav::data::not_found: dname=x"},
        {[&] { ProfileApp::loadByGid(database(), 8); }, "pav::data::not_found: gid=8"},
        {[&] { ProfileApp::loadByPpid(database(), "q"); }, "pav::data::not_found: ppid=q"},
    };
    for (Case const& c : cases) {
        try {
            c.load();
            ADD_FAILURE() << c.what;
        } catch (data::not_found const& e) {
            EXPECT_STREQ(c.what, e.what());
        }
    }
    EXPECT_EQ("pav::data::ProfileApp[gid=7 appId=" + std::to_string(appId) + " name=Name pcid=44]",
              orv::db::print(byPcid));
    EXPECT_EQ("*unknown* [code=7]", orv::db::print(static_cast<ProfileApp::PavServerRegStatus::type>(7)));
    EXPECT_EQ("MaximumUsersReached", orv::db::print(ProfileApp::PavServerRegStatus::MaximumUsersReached));
}

TEST_F(ProfileAppTest, RowWithoutItsApplicationLoadsWithPcidZero) {
    exec("pragma foreign_keys = 0");
    addProfileApp(999, "orphan", 3);
    exec("pragma foreign_keys = 1");
    ProfileApp const app = ProfileApp::loadByDname(database(), "orphan");
    EXPECT_EQ(0, app.pcid);
    EXPECT_EQ("", app.name);
    EXPECT_EQ("", app.vendor);
}

TEST_F(ProfileAppTest, ExistsByPcidOrGid) {
    addProfileApp(addApp(44), "dn", 7);
    EXPECT_FALSE(ProfileApp::exists(database(), boost::none, boost::none));
    EXPECT_TRUE(ProfileApp::exists(database(), 44LL, boost::none));
    EXPECT_TRUE(ProfileApp::exists(database(), boost::none, 7));
    EXPECT_TRUE(ProfileApp::exists(database(), 44LL, 7));
    EXPECT_FALSE(ProfileApp::exists(database(), 44LL, 8));
}

TEST_F(ProfileAppTest, GidsAndLoadingFromGids) {
    addProfileApp(addApp(1), "a", 10);
    addProfileApp(addApp(2), "b", 20);
    std::set<std::int32_t> gids;
    ASSERT_TRUE(ProfileApp::loadAllGids(database(), gids));
    EXPECT_EQ((std::set<std::int32_t>{10, 20}), gids);
    zel::slog::SlogCapture log;
    ProfileApp::List apps;
    ASSERT_TRUE(ProfileApp::loadAllFromGids(database(), {10, 15, 20}, apps));
    EXPECT_EQ(2u, apps.size());
    EXPECT_TRUE(log.contains("pav::data::ProfileApp::loadAllFromGids: No apps with gid 15"));
    addProfileApp(addApp(3), "c", 20);
    EXPECT_FALSE(ProfileApp::loadAllFromGids(database(), {20}, apps));
    EXPECT_TRUE(log.contains("pav::data::ProfileApp::loadAllFromGids: Too many apps with gid 20"));
}

TEST_F(ProfileAppTest, UpdateWritesOnlyTheGivenValues) {
    addProfileApp(addApp(1), "a", 10);
    ProfileApp::Update update("a");
    update.lastAppBoxItemExternalId = 9u;
    ASSERT_TRUE(ProfileApp::update(database(), update));
    EXPECT_EQ(1, count("ProfileApps",
                       "LastAppBoxItemExternalId = 9 and AppVersion = '1.0' and Ppid = 'ppid' and "
                       "PavServerRegStatus = 0 and AppBoxVersion is null"));
    ProfileApp::Update all("a");
    all.serverRegStatus = ProfileApp::PavServerRegStatus::Expired;
    all.appBoxVersion = 1ULL << 40;
    all.platformAccessExpiry = 4000000000;
    all.apiType = std::string("api");
    ASSERT_TRUE(ProfileApp::update(database(), all));
    ProfileApp const loaded = ProfileApp::loadByDname(database(), "a");
    EXPECT_EQ(ProfileApp::PavServerRegStatus::Expired, *loaded.serverRegStatus);
    EXPECT_EQ(4000000000, *loaded.platformAccessExpiry);
    EXPECT_EQ(1LL << 40, number("select AppBoxVersion from ProfileApps"));
    zel::slog::SlogCapture log;
    EXPECT_FALSE(ProfileApp::update(database(), ProfileApp::Update("missing")));
    EXPECT_TRUE(
        log.contains("pav::data::ProfileApp: Error updating profile app for dname=missing; profile app not found"));
}

TEST_F(ProfileAppTest, ExpiriesAfter2038AreStoredAndReadBackWhole) {
    addProfileApp(addApp(1), "a", 10);
    // 2040-01-01 passes 31 bits, 2106-06-01 passes 32 bits; both lie ahead, so access stays.
    for (std::int64_t const expiry : {std::int64_t(2208988800), std::int64_t(4304793600)}) {
        SCOPED_TRACE(expiry);
        ProfileApp::Update update("a");
        update.platformAccessExpiry = expiry;
        ASSERT_TRUE(ProfileApp::update(database(), update));
        EXPECT_EQ(expiry, number("select PlatformAccessExpiry from ProfileApps"));
        EXPECT_EQ(expiry, *ProfileApp::loadByDname(database(), "a").platformAccessExpiry);
        EXPECT_TRUE(ProfileApp::isRegistered(database(), "a"));
        ProfileApp::List apps;
        ASSERT_TRUE(ProfileApp::loadAll(database(), all, apps));
        EXPECT_EQ(1u, apps.size());
    }
}

TEST_F(ProfileAppTest, RemovalTakesTheBoxItemsAndKeepsTheApplication) {
    long long const appId = addApp(1);
    long long const id = addProfileApp(appId, "a", 10);
    exec(
        "insert into ProfileAppBoxItems (ProfileAppId, ExternalId, Timestamp, Text, Cookie, AppBoxItemIconId, Read) "
        "values (" +
        std::to_string(id) + ", 1, 0, 't', null, null, 0)");
    ProfileApp::List apps;
    apps.emplace_back(new ProfileApp(ProfileApp::loadByDname(database(), "a")));
    ProfileApp::remove(database(), apps);
    EXPECT_EQ(0, count("ProfileApps"));
    EXPECT_EQ(0, count("ProfileAppBoxItems"));
    EXPECT_EQ(1, count("Apps"));
    ProfileApp::remove(database(), ProfileApp::List());
    EXPECT_TRUE(ProfileApp::remove(database(), id));
}

}  // namespace
}  // namespace pav::test
