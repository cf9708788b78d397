// pavcore as a real process on a real zeld: start-up, configuration and stop.
#include "testing/Process.h"
#include "testing/phone/CorePhone.h"

#include <gtest/gtest.h>
#include <boost/filesystem/operations.hpp>

namespace {

using pav::testing::phone::CorePhone;
using pav::testing::phone::fileMode;
using pav::testing::phone::inOrder;

TEST(PavcoreProcessTest, StartsLogsItsStepsAndStopsOnSigterm) {
    CorePhone phone;
    EXPECT_EQ(phone.runAndStop(), 0);
    std::string const log = phone.log();
    EXPECT_TRUE(inOrder(log, {"[STARTUP] chdir() to " + phone.root() + "/base/", "[STARTUP] pavcore ",
                              "[STARTUP] $HOME = " + phone.home(), "pav::main::Main: PAV setup not complete",
                              "pav::main::Main: Constructed", "Startup complete; starting main loop",
                              "Shutting down on signal=15", "Shutdown complete; exiting pid="}))
        << log;
    EXPECT_NE(log.find("with status=0"), std::string::npos);
    EXPECT_EQ(fileMode(phone.database()), 0600u);
    EXPECT_NE(log.find("pav::data::Profile: No display name; using PIN=" + std::string(CorePhone::defaultPin)),
              std::string::npos);
}

// The configuration file's values as the service reads them, and the ones it refuses.
TEST(PavcoreProcessTest, ConfigurationTable) {
    struct Case {
        std::string file;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> logged;
        unsigned databaseMode;  // 0: not checked
    };
    std::vector<Case> cases = {
        // An empty file: every key its default.
        {"",
         {"-g", "6"},
         0,
         {"\"pps.private.dir\": \"$HOME/../pps/\"", "\"core.manifest.path\": \"$HOME/../app/META-INF/MANIFEST.MF\"",
          "\"database.master.filename\": \"master.db\"", "\"channels.directory\": \"channels/\"",
          "\"database.master.config.maxContacts\": 2000", "\"fileTransfer.receive.auto.maxSize\": 196608",
          "\"channels.directory.mode\": 0711", "\"core.defaultGuid\": PAV_P2P", "\"http.maxCachedConnections\": 10",
          "\"database.master.mode\": 0600"},
         0600},
        {"database.master.mode = 660\n", {"-g", "6"}, 0, {"\"database.master.mode\": 0660"}, 0660},
        {"database.master.mode = 0660\n", {"-g", "6"}, 0, {"\"database.master.mode\": 0660"}, 0660},
        {"database.master.mode = 0x1b0\n", {}, 127, {"Configuration error: "}, 0},
        {"database.master.mode = 680\n", {}, 127, {"Configuration error: "}, 0},
        {"database.master.mode = 660 \n", {}, 127, {"Configuration error: "}, 0},
        {"database.master.mode = 0600\ndatabase.master.mode = 0600\n", {}, 127, {"Configuration error: "}, 0},
        {"http.maxCachedConnections = ten\n", {}, 127, {"Configuration error: "}, 0},
        {"fileTransfer.receive.auto.maxSize = 1023\n", {}, 0, {"; maxWm10VcardSize=0;"}, 0},
        {"fileTransfer.receive.auto.maxSize = 196608\n", {}, 0, {"; maxWm10VcardSize=192;"}, 0},
        {"", {"-h"}, 1, {"with status=1"}, 0},
        {"pps.dir = /tmp/\n", {}, 127, {"Uncaught exception: orv::pps::invalid_path"}, 0},
        {"core.manifest.path = manifest.mf\n",
         {},
         127,
         {"Uncaught exception: pav::core::init_error: manifest.mf is not absolute"},
         0},
        {"pps.private.dir = $NOT_SET_ANYWHERE/pps\n",
         {},
         127,
         {"Uncaught exception: pav::core::init_error: $NOT_SET_ANYWHERE/pps is not absolute"},
         0},
        {"keynego.serverCertificate = $HOME/missing.pem\n",
         {},
         127,
         {"Uncaught exception: pav::core::init_error: failed to load the key negotiation server certificate from "},
         0},
    };
    CorePhone phone;
    // -c names another file, which is read instead of the one below HOME.
    std::string const other = phone.home() + "/other.cfg";
    pav::testing::writeWhole(
        other, "database.master.mode = 0640\nfileTransfer.receive.group = " + std::to_string(::getegid()) + "\n");
    cases.push_back({"database.master.mode = 0600\n", {"-c", other}, 0, {}, 0640});
    for (auto const& c : cases) {
        phone.config(c.file);
        phone.clearLog();
        EXPECT_EQ(phone.runAndStop(c.args), c.status) << c.file;
        std::string const log = phone.log();
        for (auto const& text : c.logged) EXPECT_NE(log.find(text), std::string::npos) << c.file << ": " << text;
        if (c.databaseMode) {
            EXPECT_EQ(fileMode(phone.database()), c.databaseMode) << c.file;
        }
    }
    // Help is on standard output; the configuration keys are file-only.
    EXPECT_EQ(phone.run({"-h"}), 1);
    EXPECT_NE(phone.standardOutput().find("--logThreshold"), std::string::npos);
}

TEST(PavcoreProcessTest, NoWorkingDirectoryEndsBeforeTheConfigurationIsRead) {
    CorePhone phone;
    boost::filesystem::remove(phone.root() + "/base");
    phone.config("this is not a configuration file\n");
    EXPECT_EQ(phone.run(), 255);  // -1
    std::string const log = phone.log();
    EXPECT_NE(log.find("Can't chdir() to " + phone.root() + "/base/: No such file or directory"), std::string::npos);
    EXPECT_EQ(log.find("orv::main::Config"), std::string::npos);
    EXPECT_EQ(log.find("Starting up"), std::string::npos);
    EXPECT_FALSE(boost::filesystem::exists(phone.database()));
}

TEST(PavcoreProcessTest, ManifestWithoutUsableVersionEndsTheStart) {
    std::string const expression =
        "^Package-Version:\\s*([0-9]{1,5})\\.([0-9]{1,5})\\.([0-9]{1,5})\\.([0-9]{1,5})\\s*$";
    struct Case {
        std::string manifest;
        std::string logged;
    } const cases[] = {
        {"Package-Version: 1.70000.0.1\n",
         "pav::core::init_error: failed to read Package-Version: pav::device::invalid_format: 70000 in "
         "Package-Version exceeds the max value of 65535"},
        {"Manifest-Version: 1.0\nPackage-Name: x\n",
         "pav::core::init_error: failed to read Package-Version: pav::device::invalid_format: no matches found for: " +
             expression},
        {"Package-Version: 1.4.0\n", "no matches found for: "},
    };
    CorePhone phone;
    for (auto const& c : cases) {
        phone.manifest(c.manifest);
        phone.clearLog();
        EXPECT_EQ(phone.run(), 127) << c.manifest;
        EXPECT_NE(phone.log().find(c.logged), std::string::npos) << c.manifest << phone.log();
    }
    EXPECT_FALSE(boost::filesystem::exists(phone.database()));
}

}  // namespace
