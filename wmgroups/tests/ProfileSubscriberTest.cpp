// The core's profile object written to a real zeld drives the profile subscriber: change bits per
// attribute, the one validation, the kept "Success" and the kept registration id; the Core's
// reaction stores the values and wipes the groups when the id becomes 0.
#include "wmgroups/device/PpsProfileSubscriber.h"

#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/pin/Pin.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/Object.h"
#include "testing/LoopRunner.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/ProfileSubscriber.h"
#include "wmgroups/tests/GroupsDbFixture.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/utils/exceptions.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tuq::device {
namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

orv::os::Permissions const st_permissions(0666, ::getuid(), ::getgid());
std::string const st_path = "/pps/services/pavcore/profile";

class ProfileSubscriberTest : public ::testing::Test {
protected:
    ProfileSubscriberTest() {
        m_profile.m_pin = "2a3b4c5d";
        m_writer = std::make_unique<orv::pps::File>(orv::pps::Path(st_path), orv::pps::File::Mode::ReadWrite,
                                                    st_permissions, orv::pps::ConnectionOptions());
        m_writer->setFrameLogLevel(8);
    }

    void write(Attributes const& attributes) {
        orv::pps::Object object("profile", "", orv::pps::Object::State::Updated);
        for (auto const& [name, value] : attributes) object.add(std::make_unique<orv::pps::Attribute>(name, value));
        ASSERT_TRUE(m_writer->write(object));
    }

    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    core::Profile m_profile;
    std::vector<unsigned> m_changes;
    std::unique_ptr<orv::pps::File> m_writer;
};

TEST_F(ProfileSubscriberTest, EachAttributeReportsItsBitAndValidationComesOnce) {
    write({{"setupState", "Pending"}});
    PpsProfileSubscriber subscriber(m_loop, orv::pps::Path(st_path), st_permissions, m_profile,
                                    [this](unsigned changes) { m_changes.push_back(changes); });
    subscriber.setRetryDelay(boost::posix_time::milliseconds(10));
    subscriber.connect();

    test::LogCapture log;
    // The highest threshold a service runs with.
    orv::log::detail::SlogHelper::m_logThreshold = 7;
    struct Step {
        Attributes attributes;
        unsigned bits;
    } const steps[] = {
        {{{"registrationId", "42"}, {"encryptedRegistrationKey", "secret-key"}}, 0x01 | 0x02 | 0x100},
        {{{"displayName", "A\\nB"}, {"personalMessage", "x\\u00e9\\"}}, 0x04 | 0x08},
        {{{"avatarHash", "h"}, {"avatarFile", "/a.jpg"}}, 0x10 | 0x20},
        {{{"setupState", "Success"}}, 0x40},
        {{{"setupState", "Disabled"}}, 0},
        {{{"blocked", "true"}}, 0x80},
        {{{"blocked", "TRUE"}}, 0x80},
        {{{"blocked", "false"}}, 0},
        {{{"registrationId", "12a"}}, 0},
        {{{"registrationId", ""}}, 0},
        {{{"registrationId", "9223372036854775808"}}, 0},
        {{{"registrationId", "-5"}}, 0x01},
        {{{"other", "1"}}, 0},
        // The phone a device switch moves the account from joins the former PINs once.
        {{{"migrationPin", "0A0B0C0D"}}, 0x200},
        {{{"migrationPin", "0a0b0c0d"}}, 0},
        {{{"migrationPin", ""}}, 0},
        {{{"migrationPin", "2a3b4c5d"}}, 0},
        {{{"migrationPin", "not a pin"}}, 0},
        {{{"migrationPin", "00000000"}}, 0},
    };
    // One script: stopping the loop would forget the connection's watch.
    pav::testing::Script script;
    script.waitFor("first", [&] { return !m_changes.empty(); });
    for (auto const& step : steps) {
        auto const before = std::make_shared<std::size_t>();
        script.step(
            step.attributes.front().first,
            [&, before] {
                *before = m_changes.size();
                write(step.attributes);
            },
            [&, before] { return m_changes.size() > *before; });
    }
    ASSERT_EQ(script.run(m_loop), "");
    ASSERT_EQ(m_changes.size(), 1 + sizeof steps / sizeof steps[0]);
    EXPECT_EQ(m_changes[0], 0x40u);
    for (std::size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i)
        EXPECT_EQ(m_changes[i + 1], steps[i].bits) << i << " " << steps[i].attributes.front().first;
    EXPECT_EQ(m_profile.m_registrationId, -5);
    EXPECT_EQ(m_profile.m_encryptedRegistrationKey, "secret-key");
    EXPECT_EQ(m_profile.m_displayName, "A\nB");
    EXPECT_EQ(m_profile.m_personalMessage, "x\xC3\xA9\\");
    EXPECT_EQ(m_profile.m_setupState, "Success");
    EXPECT_FALSE(m_profile.m_blocked);
    EXPECT_EQ(m_profile.m_formerPins, std::vector<std::string>{"0a0b0c0d"});
    EXPECT_TRUE(m_profile.isOwnPin(orv::pin::Pin("0a0b0c0d")));
    EXPECT_TRUE(m_profile.isOwnPin(orv::pin::Pin("2a3b4c5d")));
    EXPECT_FALSE(m_profile.isOwnPin(orv::pin::Pin("0a0b0c0e")));
    EXPECT_TRUE(log.contains("registrationId is not a number, kept 42"));
    for (auto const& line : log.lines()) EXPECT_EQ(line.find("secret-key"), std::string::npos) << line;
}

// The core publishes an empty registration id until it has registered: no warning, the id stays 0.
TEST_F(ProfileSubscriberTest, TheProfileOfACoreNotYetRegisteredIsNoWarning) {
    write({{"registrationId", ""}, {"encryptedRegistrationKey", ""}, {"setupState", "Ongoing"}});
    PpsProfileSubscriber subscriber(m_loop, orv::pps::Path(st_path), st_permissions, m_profile,
                                    [this](unsigned changes) { m_changes.push_back(changes); });
    subscriber.setRetryDelay(boost::posix_time::milliseconds(10));
    test::LogCapture log;
    orv::log::detail::SlogHelper::m_logThreshold = 7;
    subscriber.connect();
    pav::testing::Script script;
    script.waitFor("read", [&] { return !m_changes.empty(); });
    ASSERT_EQ(script.run(m_loop), "");
    EXPECT_EQ(m_profile.m_registrationId, 0);
    EXPECT_FALSE(log.contains("registrationId is not a number")) << ::testing::PrintToString(log.lines());
}

TEST(ProfileUnescapeTest, EscapesAsTheCoreWritesThem) {
    struct {
        char const* in;
        char const* out;
    } const cases[] = {
        {"A\\nB", "A\nB"},       {"t\\tr\\rb\\bf\\f", "t\tr\rb\bf\f"},   {"end\\", "end\\"}, {"\\q\\\"", "q\""},
        {"\\u00e9", "\xC3\xA9"}, {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"}, {"\\u12", "u12"}};
    for (auto const& c : cases) EXPECT_EQ(PpsProfileSubscriber::unescape(c.in), c.out) << c.in;
}

// The Core's reaction over a real groups database.
class ProfileReactionTest : public test::GroupsDbFixture {
protected:
    class TestCore : public core::Core {
    public:
        TestCore(database::DatabaseManager& database, core::Profile& profile)
            : m_database(database), m_profile(profile) {}
        database::DatabaseManager& getDatabaseManager() override { return m_database; }
        core::Profile& getProfile() override { return m_profile; }

    private:
        database::DatabaseManager& m_database;
        core::Profile& m_profile;
    };
};

TEST_F(ProfileReactionTest, ValuesAreStoredAndAZeroIdWipesTheGroups) {
    open();
    TestCore core(db(), m_profile);
    ASSERT_TRUE(db().createGroup("Team", "", 0));
    m_profile.m_registrationId = 77;
    m_profile.m_displayName = "Me";
    m_profile.m_setupState = "Success";
    core.handlePavProfileUpdate(0);
    core.handlePavProfileUpdate(0x01 | 0x04);
    EXPECT_EQ(db().getNumberOfGroups(), 1u);
    EXPECT_THROW(core.getGroupManager(), utils::tuq_error);
    EXPECT_EQ(core.getChatTextHook(), nullptr);

    m_profile.m_registrationId = 0;
    test::LogCapture log;
    core.handlePavProfileUpdate(0x01 | 0x04);
    EXPECT_TRUE(log.contains("TUQ::core::Core: registrationId changed to 0 - re-starting database"));
    EXPECT_FALSE(log.contains("display name changed"));
    EXPECT_EQ(db().getNumberOfGroups(), 0u);
    close();
    EXPECT_EQ(tool("select Key, Value from Settings order by Key;"), "");
}

TEST_F(ProfileReactionTest, EveryCallStoresTheProfileValues) {
    open();
    TestCore core(db(), m_profile);
    m_profile.m_registrationId = 77;
    m_profile.m_displayName = "Me";
    m_profile.m_blocked = true;
    core.handlePavProfileUpdate(0);
    close();
    EXPECT_EQ(tool("select Key, Value from Settings where Key between 11 and 16 order by Key;"),
              "11|77\n12|Me\n13|\n14|\n15|\n16|true\n");
}

// The user's former PINs are stored with the profile and read back when the service starts again;
// a wipe forgets them with the rest.
TEST_F(ProfileReactionTest, FormerPinsAreKeptAcrossARestart) {
    open();
    {
        TestCore core(db(), m_profile);
        m_profile.m_registrationId = 77;
        ASSERT_TRUE(m_profile.addFormerPin("0a0b0c0d"));
        ASSERT_TRUE(m_profile.addFormerPin("0e0f0a0b"));
        core.handlePavProfileUpdate(core::ProfileSubscriber::FormerPins);
    }
    close();
    EXPECT_EQ(tool("select Value from Settings where Key = 18;"), "0a0b0c0d 0e0f0a0b\n");
    m_profile.m_formerPins.clear();
    open();
    EXPECT_EQ(m_profile.m_formerPins, (std::vector<std::string>{"0a0b0c0d", "0e0f0a0b"}));
    TestCore core(db(), m_profile);
    m_profile.m_registrationId = 0;
    core.handlePavProfileUpdate(0x01);
    EXPECT_TRUE(m_profile.m_formerPins.empty());
    close();
}

}  // namespace
}  // namespace tuq::device
