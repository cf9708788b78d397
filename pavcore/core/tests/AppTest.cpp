// Applications by pcid, their changes, the "tpa" elements, unused-application removal and icons.
#include "pavcore/core/data/App.h"

#include "pavcore/core/data/AppIcon.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/AppStoreFixture.h"
#include "runtime/db/bind.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/exceptions.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using data::App;
using data::AppIcon;

class AppTest : public AppStoreFixture {};

TEST_F(AppTest, CreateLoadAndExist) {
    EXPECT_FALSE(App::exists(database(), 12));
    App const created(database(), 12, "Chess", "Games Inc", true, std::string("store-1"));
    EXPECT_GT(created.appId, 0);
    EXPECT_TRUE(App::exists(database(), 12));
    EXPECT_TRUE(App::ignoredForDownloadInvitations(database(), 12));
    EXPECT_FALSE(App::ignoredForDownloadInvitations(database(), 13));
    App const loaded(database(), 12);
    EXPECT_EQ(created.appId, loaded.appId);
    EXPECT_EQ("store-1", loaded.bazaarlyId.value_or(""));
    EXPECT_EQ(created.appId, App::loadById(database(), created.appId).appId);
    EXPECT_THROW(App(database(), 12, "Again", "", false, boost::none), orv::db::db_error);
    try {
        App(database(), 99);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_STREQ("pav::data::not_found: Can't load App for pcid=99", e.what());
    }
    try {
        App::loadById(database(), 1234);
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("pav::data::not_found: Can't load App for AppId=1234", e.what());
    }
}

TEST_F(AppTest, UpdateWritesOnlyTheGivenValues) {
    App(database(), 12, "Chess", "Games Inc", false, std::string("store-1"));
    App::Update update(12);
    update.isDownloadInvitationIgnored = true;
    update.iconHash = std::string("ignored");
    ASSERT_TRUE(App::update(database(), update));
    App const loaded(database(), 12);
    EXPECT_EQ("Chess", loaded.name);
    EXPECT_EQ("Games Inc", loaded.vendor);
    EXPECT_EQ("store-1", *loaded.bazaarlyId);
    EXPECT_TRUE(loaded.isDownloadInvitationIgnored);
    EXPECT_FALSE(loaded.iconHash);
    EXPECT_TRUE(App::update(database(), App::Update(404)));
}

TEST_F(AppTest, ChangeFromTheUi) {
    App(database(), 12, "Chess", "V", false, boost::none);
    EXPECT_TRUE(App::change(database(), orv::json::parser::Object("{\"pcid\":12}")));
    EXPECT_FALSE(App::ignoredForDownloadInvitations(database(), 12));
    EXPECT_TRUE(App::change(database(), orv::json::parser::Object("{\"pcid\":12,\"ignoreDownload\":true}")));
    EXPECT_TRUE(App::ignoredForDownloadInvitations(database(), 12));
    EXPECT_THROW(App::change(database(), orv::json::parser::Object("{\"ignoreDownload\":true}")),
                 orv::json::parser::no_such_key);
    EXPECT_THROW(App::change(database(), orv::json::parser::Object("{\"pcid\":{}}")), orv::json::parser::wrong_type);
}

TEST_F(AppTest, ElementsAreExactJson) {
    App plain(database(), 12, "Chess", "V \"x\"", false, boost::none);
    App::loadJoined(database(), 12);
    long long const appId = addApp(13, "Reg");
    addProfileApp(appId, "reg", 321);
    exec("update ProfileApps set IsOrvInternalApp = 1");
    exec("update Apps set IconHash = 'ih', BazaarlyId = 'b', IsDownloadInvitationIgnored = 1 where Pcid = 13");
    EXPECT_EQ(
        "{\"appName\":\"Chess\",\"uri\":\"pavpim://app/pcid/12\",\"pcid\":12,\"isInternal\":false,"
        "\"appAuthor\":\"V \\\"x\\\"\"}",
        json(App::loadJoined(database(), 12)));
    EXPECT_EQ(
        "{\"appName\":\"Reg\",\"uri\":\"pavpim://app/pcid/13\",\"pcid\":13,\"gid\":\"321\",\"isInternal\":true,"
        "\"appAuthor\":\"Vendor\",\"ignoreDownload\":true,\"appIcon\":\"ih\",\"bazaarlyId\":\"b\"}",
        json(App::loadJoined(database(), 13)));
    App::Update update(13);
    update.isDownloadInvitationIgnored = false;
    update.name = std::string("N");
    EXPECT_EQ("{\"uri\":\"pavpim://app/pcid/13\",\"ignoreDownload\":false,\"appName\":\"N\"}", json(update));
    std::vector<std::unique_ptr<App>> apps;
    ASSERT_TRUE(App::loadAll(database(), apps));
    ASSERT_EQ(2u, apps.size());
    ASSERT_TRUE(App::loadAllPlain(database(), apps));
    EXPECT_EQ(2u, apps.size());
    EXPECT_EQ("pav::data::App[Id=" + std::to_string(plain.appId) +
                  " Pcid=12 Name=Chess Vendor=V \"x\" BazaarlyId= ignoredDownload=0]",
              orv::db::print(plain));
}

TEST_F(AppTest, RemoveUnusedAppsKeepsEveryReferencedOne) {
    long long contactId = 0;
    addContactUser(5, &contactId);
    long long const byProfileMessage = addApp(1);
    long long const byContactMessage = addApp(2);
    long long const byInvitation = addApp(3);
    long long const byUpdate = addApp(4);
    long long const byContactApp = addApp(5);
    long long const byRegistration = addApp(6);
    long long const unused = addApp(7);
    exec("update Profile set PersonalMessageAppId = " + std::to_string(byProfileMessage));
    exec("update Contacts set PersonalMessagePcid = 2");
    exec("insert into DownloadInvitations (ContactId, AppId, Timestamp, Incoming, IsRead) values (" +
         std::to_string(contactId) + ", " + std::to_string(byInvitation) + ", 0, 0, 1)");
    exec("insert into RecentUpdates (ContactId, Type, AppId, IsRead, Timestamp) values (" + std::to_string(contactId) +
         ", 2, " + std::to_string(byUpdate) + ", 1, 0)");
    addContactApp(contactId, byContactApp);
    addProfileApp(byRegistration, "reg");
    AppIcon(database(), unused, "png", "hash");
    App::removeUnusedApps(database());
    EXPECT_EQ(6, count("Apps"));
    EXPECT_EQ(0, count("Apps", "AppId = " + std::to_string(unused)));
    EXPECT_EQ(0, count("AppIcons"));
    (void)byContactMessage;
}

TEST_F(AppTest, RemoveUnusedAppsWithoutAnyPersonalMessageApplication) {
    addApp(1);
    addApp(2);
    App::removeUnusedApps(database());
    EXPECT_EQ(0, count("Apps"));
}

TEST_F(AppTest, IconIsStoredReplacedAndLoaded) {
    long long const appId = addApp(1);
    AppIcon(database(), appId, std::string("\x89PNG\0a", 6), "h1");
    AppIcon(database(), appId, "second", "h2");
    AppIcon const icon(database(), appId);
    EXPECT_EQ("second", icon.data);
    EXPECT_EQ("h2", icon.iconHash);
    EXPECT_EQ("h2", text("select IconHash from Apps"));
    EXPECT_EQ("pav::data::AppIcon[AppId=" + std::to_string(appId) + ", IconHash=h2, IconDataSize=6]",
              orv::db::print(icon));
    long long const bare = addApp(2);
    try {
        AppIcon(database(), bare);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_EQ("pav::data::not_found: AppIcon not found appId=" + std::to_string(bare), std::string(e.what()));
    }
}

TEST_F(AppTest, FailedIconStoreLeavesBothTablesUnchanged) {
    long long const appId = addApp(1);
    exec("create trigger NoHash before update of IconHash on Apps begin select raise(abort, 'no'); end");
    EXPECT_THROW(AppIcon(database(), appId, "data", "h"), orv::db::db_error);
    EXPECT_EQ(0, count("AppIcons"));
}

}  // namespace
}  // namespace pav::test
