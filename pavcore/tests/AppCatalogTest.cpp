// The installer's catalogue as plain data in a private zeld, read by the catalogue client.
#include "pavcore/device/AppCatalog.h"

#include "pavcore/core/tests/StoreFixture.h"
#include "pavcore/device/getAppDname.h"
#include "platform/slog/SlogCapture.h"
#include "platform/sysroot/sysroot.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "testing/LoopRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>

namespace pav::test {
namespace {

using device::AppCatalog;
using pav::testing::Script;

std::string const cataloguePath = "/pps/system/installer/appdetails/.all";

// One catalogue record: the manifest's sections as given.
std::string record(int gid, std::string const& sections, std::string const& more = ",\"Package-Id\":\"pkg\"") {
    return "{\"gid\":" + std::to_string(gid) + more + ",\"_\":{\"sections\":[" + sections + "]}}";
}
std::string section(std::string const& kind, std::string const& attributes) {
    return "{\"kind\":\"" + kind + "\",\"_\":{\"attributes\":{" + attributes + "}}}";
}
std::string package() { return section("Package", "\"Package-Author\":\"Vendor\""); }
std::string application(std::string const& name = "\"App\"", std::string const& version = "\"1.0\"") {
    return section("Application", "\"Application-Name\":" + name + ",\"Application-Version\":" + version);
}
std::string icon(std::string const& value) { return section("Entry-Point", "\"Entry-Point-Icon\":" + value); }
std::string app(int gid, std::string const& iconValue = "\"icon.png\"", std::string const& version = "\"1.0\"",
                std::string const& more = ",\"Package-Id\":\"pkg\"") {
    return record(gid, package() + "," + application("\"App\"", version) + "," + icon(iconValue), more);
}

class AppCatalogTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        m_zeld = std::make_unique<pav::testing::ZeldProcess>();
        m_catalog = std::make_unique<AppCatalog>(
            database(), [this](std::set<int> const& gids) { m_reports.push_back(gids); }, m_loop,
            [this](int gid) { return m_dnames.count(gid) ? m_dnames[gid] : std::string(); }, cataloguePath, "/apps");
    }
    void write(std::vector<std::pair<std::string, std::string>> const& records) {
        std::string frame;
        for (auto const& [dname, json] : records) frame += dname + ":json:" + json + "\n";
        pav::testing::RawPeer writer(cataloguePath, O_WRONLY | O_CREAT, 0644);
        ASSERT_TRUE(writer.ok());
        ASSERT_TRUE(writer.write(frame));
    }
    void registered(int gid, std::string const& dname, std::string const& version) {
        exec("insert into Apps (Pcid, Name, Vendor, BazaarlyId, IconHash, IsDownloadInvitationIgnored) values (" +
             std::to_string(gid) + ", 'App', 'Vendor', null, null, 0)");
        exec(
            "insert into ProfileApps (AppId, AppVersion, Uuid, AppInstanceId, PackageId, PlatformAccessExpiry, "
            "PavServerRegStatus, Ppid, Handle, Gid, Dname, AppBoxVersion, LastAppBoxItemExternalId, "
            "IsOrvInternalApp, ApiType, Read) values ((select AppId from Apps where Pcid = " +
            std::to_string(gid) + "), '" + version + "', 'uuid', 7, 'pkg', null, 0, 'ppid', 'handle', " +
            std::to_string(gid) + ", '" + dname + "', null, 0, 0, null, 0)");
    }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeld;
    std::map<int, std::string> m_dnames{{1, "sys.one"}, {2, "two.app"}, {3, "three"}};
    std::unique_ptr<AppCatalog> m_catalog;
    std::vector<std::set<int>> m_reports;
    zel::slog::SlogCapture m_log;
};

TEST_F(AppCatalogTest, DescriptionsOfInstalledApplications) {
    struct Case {
        std::string json;
        std::string expected;  // name|vendor|version|packageId|storeId|icon|internal, or "null"
    } const cases[] = {
        {app(1), "App|Vendor|1.0|pkg||/apps/sys.one/public/icon.png|1"},
        {record(1, package() + "," + application("{\"default\":\"Named\"}") + "," + icon("{\"default\":\"i.png\"}")),
         "Named|Vendor|1.0|pkg||/apps/sys.one/public/i.png|1"},
        {app(1, "\"{64x64}icons/a.png\""), "App|Vendor|1.0|pkg||/apps/sys.one/public/icons/a.png|1"},
        {app(1, "\"icons/a.png:64x64\""), "App|Vendor|1.0|pkg||/apps/sys.one/public/icons/a.png|1"},
        {app(1, "\"{64x64}\""), "null"},
        {app(1, "\"{64x64icons/a.png\""), "null"},
        {app(1, "\"../../other.app/data/secret\""), "null"},
        {app(1, "\"{64x64}a/../../x.png\""), "null"},
        {app(1, "\"a..b/c.png\""), "App|Vendor|1.0|pkg||/apps/sys.one/public/a..b/c.png|1"},
        {app(1, "\"icon.png\"", "\"1.0\"", ",\"extras\":\"source::Bazaarly,x,dat::{\\\"contentID\\\":\\\"4711\\\"}\""),
         "App|Vendor|1.0||4711|/apps/sys.one/public/icon.png|1"},
        {app(1, "\"icon.png\"", "\"1.0\"", ",\"extras\":\"source::Bazaarly,nodat\""), "null"},  // no package id
        {record(1, package() + "," + icon("\"i.png\"")), "null"},                               // no Application
        {record(1, package() + "," + section("Application", "\"Application-Name\":\"A\"") + "," + icon("\"i.png\"")),
         "null"},
    };
    for (Case const& c : cases) {
        write({{"sys.one", c.json}});
        std::unique_ptr<AppCatalog::AppInfo> info = m_catalog->getAppInfo(1);
        std::string got = "null";
        if (info)
            got = info->name + "|" + info->vendor + "|" + info->version + "|" + info->packageId + "|" +
                  info->bazaarlyId.value_or("") + "|" + info->iconPath + "|" + std::to_string(info->isOrvInternalApp);
        EXPECT_EQ(c.expected, got) << c.json;
    }
    EXPECT_TRUE(m_log.contains("Entry-Point-Icon attribute was malformed (empty icon path): \"{64x64}\""));
    EXPECT_TRUE(m_log.contains("Entry-Point-Icon attribute was malformed (while parsing out dimensions prefix)"));
    EXPECT_TRUE(m_log.contains("AppCatalog::AppInfo::prv_validate: Missing packageId for gid=1"));
    EXPECT_TRUE(m_log.contains("AppCatalog::AppInfo::prv_validate: Missing name, vendor, or version for gid=1"));
    EXPECT_TRUE(m_log.contains(": Error parsing app info for gid=1; exiting: "));
}

TEST_F(AppCatalogTest, LookupsWalkTheWholeCatalogue) {
    write({{"bad", "not json"}, {"sys.one", app(1)}, {"two.app", app(2)}});
    EXPECT_EQ(nullptr, m_catalog->getAppInfo(1)) << "a malformed record first ends the walk";
    write({{"bad", "{}"}});  // replaces nothing else: the frame updates one attribute
    write(
        {{"sys.one", app(1, "\"i\"", "\"1.0\"", ",\"extras\":\"source::Bazaarly,dat::{\\\"contentID\\\":\\\"9\\\"}\"")},
         {"two.app",
          app(2, "\"i\"", "\"1.0\"", ",\"extras\":\"source::Bazaarly,dat::{\\\"contentID\\\":\\\"10\\\"}\"")}});
    EXPECT_EQ("two.app", m_catalog->getDnameByBazaarlyId("10"));
    EXPECT_EQ("sys.one", m_catalog->getDnameByBazaarlyId("9"));
    EXPECT_EQ("", m_catalog->getDnameByBazaarlyId("11"));
    EXPECT_EQ("", m_catalog->getDnameByBazaarlyId(""));
    EXPECT_EQ(nullptr, m_catalog->getAppInfo(3));
    EXPECT_TRUE(m_log.contains("pav::device::AppCatalog: Could not retrieve catalog info for gid=3"));
}

TEST_F(AppCatalogTest, IconsOfApplicationsNamedByTheirLinks) {
    TempDir root;
    ::setenv(zel::sysroot::environmentName, root.str().c_str(), 1);
    boost::filesystem::create_directories(root.path() / "apps/gid2app");
    boost::filesystem::create_symlink("/apps/real.app.gYAB", root.path() / "apps/gid2app/5");
    boost::filesystem::create_symlink("/apps/", root.path() / "apps/gid2app/6");  // names "."
    AppCatalog catalog(
        database(), [](std::set<int> const&) {}, m_loop, device::getAppDname, cataloguePath, "/apps");
    write({{"real.app.gYAB", app(5)}, {"odd", app(6)}});
    std::unique_ptr<AppCatalog::AppInfo> info = catalog.getAppInfo(5);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ("/apps/real.app.gYAB/public/icon.png", info->iconPath);
    EXPECT_EQ(nullptr, catalog.getAppInfo(6));
    EXPECT_EQ(nullptr, catalog.getAppInfo(7)) << "no link, no record";
    EXPECT_TRUE(m_log.contains("Entry-Point-Icon attribute is outside the app's public folder: \"icon.png\"; dname=."));
    ::unsetenv(zel::sysroot::environmentName);
}

TEST_F(AppCatalogTest, MissingCatalogueGivesNothing) {
    EXPECT_EQ(nullptr, m_catalog->getAppInfo(1));
    EXPECT_EQ("", m_catalog->getDnameByBazaarlyId("9"));
    EXPECT_TRUE(m_log.contains("pav::device::AppCatalog: Unable to read app catalog: "));
}

TEST_F(AppCatalogTest, VersionChangesAndUninstallsAreReported) {
    registered(1, "sys.one", "1.0");
    registered(2, "two.app", "1.0");
    registered(3, "three", "1.0");
    write({{"sys.one", app(1)}, {"two.app", app(2, "\"i\"", "\"2.0\"")}});
    m_catalog->connect();
    Script script;
    script.waitFor("first frame", [&] { return !m_reports.empty(); }).pause(50);
    ASSERT_EQ("", script.run(m_loop));
    ASSERT_EQ(1u, m_reports.size());
    EXPECT_EQ((std::set<int>{2, 3}), m_reports[0]);
}

TEST_F(AppCatalogTest, UnchangedCatalogueReportsNothing) {
    registered(1, "sys.one", "1.0");
    write({{"sys.one", app(1)}});
    m_catalog->connect();
    Script script;
    script.waitFor("connected", [&] { return m_catalog->connected(); }).pause(100);
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_TRUE(m_reports.empty());
}

}  // namespace
}  // namespace pav::test
