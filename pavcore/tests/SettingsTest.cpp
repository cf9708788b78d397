// The start-up settings: "$HOME" in configured paths, path joins, the manifest's package version,
// list keys (the file lists' defaults below the sysroot) and the key-negotiation server's certificate.
#include "crypto/key_nego/ServerCertificate.h"
#include "pavcore/core/core/exceptions.h"
#include "pavcore/device/exceptions.h"
#include "pavcore/main/Settings.h"
#include "pavcore/main/expandPathVariables.h"
#include "pavcore/main/options.h"
#include "platform/slog/SlogCapture.h"
#include "platform/sysroot/sysroot.h"
#include "runtime/main/Config.h"
#include "testing/Process.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <boost/filesystem/operations.hpp>

namespace {

using boost::filesystem::path;
using pav::main::Main;
using pav::testing::readWhole;
using pav::testing::TempDir;
using pav::testing::writeWhole;

class HomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        char const* home = std::getenv("HOME");
        m_saved = home ? home : "";
        m_had = home != nullptr;
    }
    void TearDown() override {
        if (m_had)
            ::setenv("HOME", m_saved.c_str(), 1);
        else
            ::unsetenv("HOME");
    }
    std::string m_saved;
    bool m_had = false;
};

using ExpandTest = HomeTest;

TEST_F(ExpandTest, HomeReplacedDotsDroppedResultAbsolute) {
    struct Case {
        char const* home;  // nullptr: unset
        std::string in;
        std::string out;    // when it succeeds
        std::string error;  // what() when it fails
    } const cases[] = {
        {"/h", "$HOME/./x/", "/h/x", ""},
        {"/h/", "$HOME/./x/", "/h/x", ""},
        {"/h", "$HOME/../pps/", "/h/../pps", ""},
        {"/h", "/a/$HOME/b$HOME", "/a/h/b/h", ""},
        {"/h", "/plain/./path/", "/plain/path", ""},
        {nullptr, "/needs/no/home/", "/needs/no/home", ""},
        {"/h", "relative/dir", "", "pav::core::init_error: relative/dir is not absolute"},
        {"h", "$HOME/x", "", "pav::core::init_error: h/x is not absolute"},
        {nullptr, "$HOME/x", "", "pav::core::init_error: $HOME referenced by $HOME/x but not defined"},
    };
    for (auto const& c : cases) {
        if (c.home)
            ::setenv("HOME", c.home, 1);
        else
            ::unsetenv("HOME");
        path p(c.in);
        try {
            pav::main::expandPathVariables(p, "HOME");
            EXPECT_EQ(p.string(), c.out) << c.in;
            EXPECT_TRUE(c.error.empty()) << c.in;
        } catch (pav::core::init_error const& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.in;
        }
    }
}

TEST(SettingsStaticsTest, JoinAndPackageVersion) {
    EXPECT_EQ(Main::Settings::join("/h/", "master.db").string(), "/h/master.db");
    EXPECT_EQ(Main::Settings::join("/h", "master.db").string(), "/h/master.db");
    EXPECT_EQ(Main::Settings::join("/h", "/tmp/x.db").string(), "/h/tmp/x.db");
    EXPECT_EQ(Main::Settings::join("/h", "").string(), "/h");
    EXPECT_EQ(Main::Settings::join("", "files/").string(), "files/");

    EXPECT_EQ(Main::Settings::parsePackageVersion("Package-Version: 1.4.0.27\n"), 0x000100040000001Bull);
    EXPECT_EQ(Main::Settings::parsePackageVersion("Name: x\r\nPackage-Version:65535.0.65535.1 \r\nOther: 1\r\n"),
              0xFFFF0000FFFF0001ull);
    // The first line that matches gives the version.
    EXPECT_EQ(Main::Settings::parsePackageVersion("Package-Version: 2.0.0.0\nPackage-Version: 3.0.0.0\n"),
              0x0002000000000000ull);
    try {
        Main::Settings::parsePackageVersion("Package-Version: 1.2.3.65536\n");
        ADD_FAILURE();
    } catch (pav::device::invalid_format const& e) {
        EXPECT_EQ(std::string(e.what()),
                  "pav::device::invalid_format: 65536 in Package-Version exceeds the max value of 65535");
    }
    EXPECT_THROW(Main::Settings::parsePackageVersion("X-Package-Version: 1.2.3.4\n"), pav::device::invalid_format);
    EXPECT_THROW(Main::Settings::parsePackageVersion("Package-Version: 1.2.3.4.5\n"), pav::device::invalid_format);
}

class SettingsTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        boost::filesystem::create_directories(m_dir.file("app/data"));
        boost::filesystem::create_directories(m_dir.file("app/app/META-INF"));
        writeWhole(m_dir.file("app/app/META-INF/MANIFEST.MF"), "Package-Version: 1.4.0.27\n");
        ::setenv("HOME", (m_dir.file("app/data") + "/").c_str(), 1);
    }
    void TearDown() override {
        pav::key_nego::setServerCertificate("");
        HomeTest::TearDown();
    }
    std::unique_ptr<orv::main::Config> parse(std::string const& text) {
        writeWhole(m_dir.file("pavcore.cfg"), text);
        boost::program_options::options_description none, keys;
        pav::main::declareOptions(keys);
        std::string program = "pavcore", flag = "-c", file = m_dir.file("pavcore.cfg");
        char* argv[] = {program.data(), flag.data(), file.data(), nullptr};
        return std::make_unique<orv::main::Config>(3, argv, none, keys, "");
    }
    std::string home() const { return m_dir.file("app/data"); }
    TempDir m_dir;
};

TEST_F(SettingsTest, PathsBelowHomeAndPackageVersion) {
    auto config = parse("database.master.filename = /tmp/x.db\n");
    Main::Settings settings(*config);
    EXPECT_EQ(settings.m_home.string(), home());
    EXPECT_EQ(settings.m_masterDbPath.string(), home() + "/tmp/x.db");
    EXPECT_EQ(settings.m_channelsDir.string(), home() + "/channels/");
    EXPECT_EQ(settings.m_privatePpsDir.string(), home() + "/../pps");
    EXPECT_EQ(settings.m_packageVersion, 0x000100040000001Bull);
    EXPECT_TRUE(pav::key_nego::serverCertificate().empty());
}

TEST_F(SettingsTest, UnsetHomeEndsTheStart) {
    auto config = parse("");
    ::unsetenv("HOME");
    zel::slog::SlogCapture capture;
    try {
        Main::Settings settings(*config);
        ADD_FAILURE();
    } catch (pav::core::init_error const& e) {
        EXPECT_EQ(std::string(e.what()), "pav::core::init_error: $HOME referenced by $HOME but not defined");
    }
    EXPECT_TRUE(capture.contains("[STARTUP] $HOME = not set"));
}

TEST_F(SettingsTest, KeysAndListsReplaceTheirDefaults) {
    EXPECT_EQ(pav::main::optionCount(), 108u);
    auto defaults = parse("");
    EXPECT_EQ(defaults->get<std::vector<std::string>>("qmt.service_book.guid", 6),
              (std::vector<std::string>{"PAV_P2P", "PAV_P2P_TPA"}));
    EXPECT_EQ(defaults->get<std::vector<path>>("fileTransfer.transmit.directory", 6),
              (std::vector<path>{"/accounts/1000/shared/!", "/accounts/1000/removable/",
                                 "/accounts/1000/invoke/sys.pav.sharehandler/", "$HOME/tmp/transfer/"}));
    EXPECT_EQ(defaults->get<orv::main::oct<unsigned>>("fileTransfer.transmit.mode", 6), 0400u);
    EXPECT_EQ(defaults->get<bool>("bus.verifyCertificate", 6), true);
    EXPECT_EQ(defaults->get<int>("orvImSetupLogLevel", 6), 7);
    EXPECT_EQ(defaults->get<std::string>("core.forcedGuid", 6), "");

    auto given = parse(
        "qmt.service_book.guid = ONE\nqmt.service_book.guid = TWO\n"
        "fileTransfer.receive.directory = $HOME/in\n");
    EXPECT_EQ(given->get<std::vector<std::string>>("qmt.service_book.guid", 6),
              (std::vector<std::string>{"ONE", "TWO"}));
    EXPECT_EQ(given->get<std::vector<path>>("fileTransfer.receive.directory", 6), (std::vector<path>{"$HOME/in"}));
}

// The file lists' defaults name the phone's folders, found below its sysroot as its other fixed
// paths; "$HOME" stays for the start to expand, and a list a file gives is taken as it is.
TEST_F(SettingsTest, FileListsDefaultToThePhonesFoldersBelowItsSysroot) {
    char const* previous = std::getenv(zel::sysroot::environmentName);
    std::string const kept = previous ? previous : "";
    ::setenv(zel::sysroot::environmentName, "/sandbox/root/", 1);
    auto defaults = parse("");
    auto given = parse("fileTransfer.receive.directory = /accounts/1000/shared/downloads/\n");
    if (previous)
        ::setenv(zel::sysroot::environmentName, kept.c_str(), 1);
    else
        ::unsetenv(zel::sysroot::environmentName);
    EXPECT_EQ(defaults->get<std::vector<path>>("fileTransfer.transmit.directory", 6),
              (std::vector<path>{"/sandbox/root/accounts/1000/shared/!", "/sandbox/root/accounts/1000/removable/",
                                 "/sandbox/root/accounts/1000/invoke/sys.pav.sharehandler/", "$HOME/tmp/transfer/"}));
    EXPECT_EQ(defaults->get<std::vector<path>>("fileTransfer.receive.directory", 6),
              (std::vector<path>{"/sandbox/root/accounts/1000/shared/downloads/",
                                 "/sandbox/root/accounts/1000/shared/!", "/sandbox/root/accounts/1000/removable/"}));
    EXPECT_EQ(defaults->get<path>("pps.dir", 6), path("/pps/services/pavcore/"));
    EXPECT_EQ(given->get<std::vector<path>>("fileTransfer.receive.directory", 6),
              (std::vector<path>{"/accounts/1000/shared/downloads/"}));
}

TEST_F(SettingsTest, ServerCertificateFromItsFile) {
    std::string const pem = m_dir.file("app/data/server.pem"), der = m_dir.file("server.der");
    std::string const make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=keynego "
        "-days 2 -keyout " +
        m_dir.file("key.pem") + " -out " + pem + " 2>/dev/null && " + "openssl x509 -in " + pem +
        " -outform DER -out " + der;
    ASSERT_EQ(std::system(make.c_str()), 0);
    {
        auto config = parse("keynego.serverCertificate = $HOME/./server.pem\n");
        Main::Settings settings(*config);
        EXPECT_EQ(pav::key_nego::serverCertificate(), readWhole(der));
    }
    writeWhole(m_dir.file("app/data/garbage.pem"), "not a certificate\n");
    auto config = parse("keynego.serverCertificate = $HOME/garbage.pem\n");
    EXPECT_THROW(Main::Settings settings(*config), pav::core::init_error);
}

}  // namespace
