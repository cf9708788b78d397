// The database set-up on real files: what is kept, what is removed and what is reported.
#include "pavcore/core/data/ContactKey.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/device/CclClient.h"
#include "pavcore/main/DbSetup.h"
#include "pavcore/main/Settings.h"
#include "pavcore/main/options.h"
#include "pavcore/tests/DbSetupTestPeer.h"
#include "platform/ccl/CclRecorder.h"
#include "platform/sysroot/sysroot.h"
#include "runtime/db/exceptions.h"
#include "runtime/io/Clock.h"
#include "runtime/main/Config.h"
#include "testing/Process.h"
#include "testing/phone/CorePhone.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <boost/filesystem/operations.hpp>

namespace {

using pav::main::Main;
using pav::testing::readWhole;
using pav::testing::phone::CorePhone;
using pav::testing::phone::inOrder;
using zel::ccl::Recorder;

// The configuration as the frame parses it from the phone's file.
std::unique_ptr<orv::main::Config> parse(CorePhone const& phone) {
    boost::program_options::options_description none, keys;
    pav::main::declareOptions(keys);
    std::string program = "pavcore", flag = "-c", file = phone.configPath();
    char* argv[] = {program.data(), flag.data(), file.data(), nullptr};
    return std::make_unique<orv::main::Config>(3, argv, none, keys, "");
}

std::vector<std::string> wipeEvents() {
    std::vector<std::string> out;
    for (auto const& e : Recorder::instance().emitted)
        if (e.name == "wipe") out.push_back(e.keys.at(0).value);
    return out;
}

// The set-up of one phone in this process, as the root component builds it.
class DatabaseSetUpTest : public ::testing::Test {
protected:
    void SetUp() override { Recorder::reset(); }
    void TearDown() override {
        ::unsetenv(zel::sysroot::environmentName);
        Recorder::reset();
    }

    void use(CorePhone& phone) {
        phone.useZeld();
        ::setenv("HOME", phone.home().c_str(), 1);
        ::setenv(zel::sysroot::environmentName, phone.root().c_str(), 1);
        m_config = parse(phone);
        m_settings = std::make_unique<Main::Settings>(*m_config);
        m_metrics = std::make_unique<pav::device::CclClient>(m_settings->m_packageVersion);
    }
    std::unique_ptr<Main::DbSetup> setUp() {
        return std::make_unique<Main::DbSetup>(*m_settings, *m_config, m_clock, *m_metrics,
                                               [this](int status) { m_exits.push_back(status); });
    }
    void release() {
        m_metrics.reset();
        m_settings.reset();
        m_config.reset();
    }

    orv::io::Clock const m_clock;
    std::unique_ptr<orv::main::Config> m_config;
    std::unique_ptr<Main::Settings> m_settings;
    std::unique_ptr<pav::device::CclClient> m_metrics;
    std::vector<int> m_exits;
};

TEST_F(DatabaseSetUpTest, ConfigurationErrorKeepsTheStoreAndReportsNoWipe) {
    CorePhone phone;
    ASSERT_EQ(phone.runAndStop(), 0);
    std::string const before = readWhole(phone.database());
    for (std::string const key : {"maxContacts", "maxConversations", "maxMessages", "maxParticipants"}) {
        phone.config("database.master.config." + key + " = 0\n");
        use(phone);
        try {
            setUp();
            ADD_FAILURE() << key;
        } catch (orv::db::db_error const& e) {
            EXPECT_EQ(std::string(e.what()), "orv::db::db_error: Invalid " + key + " value");
        }
        release();
    }
    EXPECT_EQ(readWhole(phone.database()), before);
    EXPECT_TRUE(m_exits.empty());
    EXPECT_TRUE(wipeEvents().empty());
    // The same over a real process: status 127, nothing removed.
    phone.clearLog();
    EXPECT_EQ(phone.run(), 127);
    EXPECT_EQ(readWhole(phone.database()), before);
    EXPECT_EQ(phone.log().find("Removing PAV db"), std::string::npos);
}

TEST_F(DatabaseSetUpTest, AnotherDevicesStoreIsRemovedAndReported) {
    CorePhone phone("11112222");
    ASSERT_EQ(phone.runAndStop(), 0);
    phone.restartZeld("33334444");
    use(phone);
    EXPECT_THROW(setUp(), orv::db::db_error);
    EXPECT_EQ(m_exits, std::vector<int>{0});
    EXPECT_EQ(wipeEvents(), std::vector<std::string>{"SetupFailed"});
    EXPECT_FALSE(boost::filesystem::exists(phone.database()));
    EXPECT_FALSE(boost::filesystem::exists(phone.database() + "-journal"));
}

TEST_F(DatabaseSetUpTest, AnotherDevicesStoreEndsTheServiceWithZeroAndTheNextStartIsFresh) {
    CorePhone phone("11112222");
    ASSERT_EQ(phone.runAndStop(), 0);
    phone.restartZeld("33334444");
    phone.clearLog();
    EXPECT_EQ(phone.run(), 0);
    std::string const error = "orv::db::db_error: Device PIN 33334444 does not match db Pin 11112222";
    EXPECT_TRUE(inOrder(phone.log(), {"[STARTUP] Failed to setup db objects: " + error,
                                      "[STARTUP] Removing PAV db and stopping pavcore" + error}))
        << phone.log();
    EXPECT_EQ(phone.log().find("Startup complete"), std::string::npos);
    EXPECT_FALSE(boost::filesystem::exists(phone.database()));
    EXPECT_FALSE(boost::filesystem::exists(phone.database() + "-journal"));

    phone.clearLog();
    EXPECT_EQ(phone.runAndStop(), 0);
    EXPECT_NE(phone.log().find("does not exist; will be created"), std::string::npos);
    EXPECT_NE(phone.log().find("No display name; using PIN=33334444"), std::string::npos);
}

TEST_F(DatabaseSetUpTest, StoreLockedByAnotherProcessIsLeftAlone) {
    CorePhone phone;
    ASSERT_EQ(phone.runAndStop(), 0);
    std::string const before = readWhole(phone.database());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(phone.database().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    phone.clearLog();
    EXPECT_EQ(phone.run(), 127);
    EXPECT_NE(phone.log().find("[STARTUP] Failed to setup db objects; leaving PAV db in place: "), std::string::npos)
        << phone.log();
    EXPECT_EQ(phone.log().find("Removing PAV db"), std::string::npos);
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The library set-up of a service is made once per process, with no connection open.
    sqlite3_shutdown();
    EXPECT_EQ(readWhole(phone.database()), before);
    EXPECT_EQ(phone.runAndStop(), 0);
}

TEST_F(DatabaseSetUpTest, ContactKeyUsesTheConfiguredSalt) {
    CorePhone phone;
    for (std::string const& salt : {std::string(), std::string("another salt")}) {
        phone.config(salt.empty() ? "" : "core.contactKeySalt = " + salt + "\n");
        use(phone);
        auto setup = setUp();
        pav::data::Profile::Update update;
        update.wmidEcoId = "ecoid-1";
        ASSERT_TRUE(setup->profile().save(update));
        EXPECT_EQ(setup->profile().contactKey,
                  *pav::data::ContactKey::derive("ecoid-1", salt.empty() ? pav::data::ContactKey::defaultSalt : salt));
        setup.reset();
        release();
    }
}

TEST_F(DatabaseSetUpTest, WipeExitAcknowledgesThenExits) {
    CorePhone phone;
    use(phone);
    auto setup = setUp();
    EXPECT_EQ(setup->profile().pin.text(), CorePhone::defaultPin);
    std::vector<std::string> calls;
    setup->bindExplicitAck([&] { calls.push_back("ack"); });
    pav::main::DbSetupTestPeer(*setup).wipeExitFunction(0);
    EXPECT_EQ(calls, std::vector<std::string>{"ack"});
    EXPECT_EQ(m_exits, std::vector<int>{0});
    // Unbound (the server socket not yet built, or already gone): the exit alone.
    setup->bindExplicitAck(nullptr);
    setup->profile().wipeData();
    EXPECT_EQ(m_exits, (std::vector<int>{0, 0}));
    EXPECT_FALSE(boost::filesystem::exists(phone.database()));
}

}  // namespace
