// The local profile: loading, saving with its rules, and its UI elements as exact JSON text.
#include "pavcore/core/data/Profile.h"

#include "pavcore/core/data/exceptions.h"

#include "pavcore/core/tests/AppStoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/Transaction.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace pav::test {
namespace {

using data::Profile;
using orv::pin::Pin;

class ProfileTest : public AppStoreFixture {
protected:
    std::unique_ptr<Profile> load(std::string const& devicePin = localPin, std::string const& forcedGuid = "") {
        return std::make_unique<Profile>(
            database(), Pin(devicePin), "default-guid", forcedGuid, "java-1", 0x0001000200030004ULL,
            [](std::string const& dname) { return dname != "hidden"; }, [this](int status) { exits.push_back(status); },
            std::vector<std::string>{}, [this] { ++beforeWipes; }, [this](Profile const&) { ++changes; });
    }
    std::string element(Profile const& profile) { return json(profile); }

    std::vector<int> exits;
    int beforeWipes = 0;
    int changes = 0;
};

TEST_F(ProfileTest, FirstStartStoresTheDevicePinAndALaterOtherPinIsRefused) {
    exec("update Profile set Pin = ''");
    auto profile = load();
    EXPECT_EQ(localPin, text("select Pin from Profile"));
    profile.reset();
    try {
        load("12345678");
        FAIL() << "no error";
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("orv::db::db_error: Device PIN 12345678 does not match db Pin 0a0b0c0d", e.what());
    }
}

TEST_F(ProfileTest, EmptyDisplayNameBecomesThePinAndIsWrittenBack) {
    zel::slog::SlogCapture log;
    auto profile = load();
    EXPECT_EQ(localPin, profile->displayName);
    EXPECT_EQ(localPin, text("select DisplayName from Users where UserId = 0"));
    EXPECT_TRUE(log.contains("pav::data::Profile: No display name; using PIN=0a0b0c0d"));
    EXPECT_EQ("default-guid", profile->guid);
    EXPECT_EQ("1.2.3.4", profile->clientBundle);
    EXPECT_EQ(5u, profile->clientCapabilities);
    EXPECT_TRUE(profile->devicePinRegistered);
    EXPECT_TRUE(profile->contactKey.empty());
}

// Whatever version the store held for the local user (0 on a new phone, an older one after an
// update), it holds this client's once loaded, and what is announced from it is this client's.
TEST_F(ProfileTest, TheLocalUsersClientVersionBecomesThisClientsOnLoad) {
    for (char const* stored : {"0", "517"}) {
        exec(std::string("update Users set ClientVersion = ") + stored + " where UserId = 0");
        auto profile = load();
        EXPECT_EQ(2560u, profile->clientVersion) << stored;
        EXPECT_EQ("2560", text("select ClientVersion from Users where UserId = 0")) << stored;
    }
}

TEST_F(ProfileTest, LoadReadsRegistrationIdPinsAndPersonalMessageApplication) {
    long long const appId = addApp(77);
    exec("update Users set RegIdIdent = 42, WmidEcoIdIdent = 'eco' where UserId = 0");
    exec("insert into UserPins (UserId, Pin) values (0, '000000ff')");
    exec("update Profile set PersonalMessageAppId = " + std::to_string(appId) + ", MigrationPin = '00000abc'");
    auto profile = load();
    EXPECT_EQ("42/0a0b0c0d,000000ff", profile->address.text());
    EXPECT_EQ(77, profile->personalMessagePcid.value_or(0));
    EXPECT_EQ("00000abc", profile->migrationPin->text());
    // SHA-256 of "eco" followed by the salt; oracle:
    // printf 'eco7A4D0C85-39B2-4F61-9E07-D2C58B14A36F' | openssl dgst -sha256
    std::string hex;
    for (unsigned char c : profile->contactKey) {
        char buffer[3];
        std::snprintf(buffer, sizeof buffer, "%02x", c);
        hex += buffer;
    }
    EXPECT_EQ(64u, hex.size());
    EXPECT_EQ("8cc2185ee20c9609d40041e893ef34c74f9e6589fbdc6feff454d11454c94e0d", hex);
}

TEST_F(ProfileTest, EmptyPinSetLeavesTheDevicePinAloneAndUnregistered) {
    auto profile = load();
    Profile::Update update;
    update.pins.emplace();
    ASSERT_TRUE(profile->save(update));
    EXPECT_EQ(0, count("UserPins", "UserId = 0"));
    EXPECT_FALSE(profile->devicePinRegistered);
    EXPECT_EQ("0a0b0c0d", profile->address.text());
    EXPECT_NE(std::string::npos, element(*profile).find("\"pins\":[]"));
}

TEST_F(ProfileTest, PinSetWithTheDevicePinRegistersItAndListsIt) {
    auto profile = load();
    Profile::Update update;
    update.pins = std::set<Pin>{Pin("0000000a"), Pin(localPin)};
    update.registrationId.emplace(99);
    ASSERT_TRUE(profile->save(update));
    EXPECT_TRUE(profile->devicePinRegistered);
    EXPECT_EQ(99, profile->address.registrationId().value_or(0));
    EXPECT_EQ(99, number("select RegIdIdent from Users where UserId = 0"));
    EXPECT_NE(std::string::npos, element(*profile).find("\"pins\":[\"0000000a\",\"0a0b0c0d\"]"));
}

// forcedGuid, update's guid -> stored Guid, stored Suid
TEST_F(ProfileTest, GuidAndSuidFollowTheForcedGuidRule) {
    struct Case {
        char const* forced;
        boost::optional<std::string> guid;
        char const* storedGuid;
        char const* storedSuid;
    } const cases[] = {
        {"", std::string("new"), "new", "s"},
        {"forced", std::string("other"), "", ""},
        {"forced", std::string("forced"), "", "s"},
        {"forced", boost::none, "", "s"},
    };
    for (Case const& c : cases) {
        exec("update Profile set Guid = '', Suid = ''");
        auto profile = load(localPin, c.forced);
        Profile::Update update;
        update.guid = c.guid;
        update.suid = std::string("s");
        ASSERT_TRUE(profile->save(update));
        EXPECT_EQ(c.storedGuid, text("select Guid from Profile")) << c.forced;
        EXPECT_EQ(c.storedSuid, text("select Suid from Profile")) << c.forced;
        EXPECT_EQ(c.storedSuid, profile->suid);
    }
}

TEST_F(ProfileTest, PersonalMessageApplicationIsWrittenFromTheUpdateOrKept) {
    long long const appId = addApp(5);
    auto profile = load();
    Profile::Update first;
    first.setPersonalMessage("hi", 5LL);
    ASSERT_TRUE(profile->save(first));
    EXPECT_EQ(appId, number("select PersonalMessageAppId from Profile"));
    Profile::Update unrelated;
    unrelated.keepChatHistory = true;
    ASSERT_TRUE(profile->save(unrelated));
    EXPECT_EQ(appId, number("select PersonalMessageAppId from Profile"));
    Profile::Update cleared;
    cleared.personalMessage = std::string("plain");
    ASSERT_TRUE(profile->save(cleared));
    EXPECT_EQ(1, count("Profile", "PersonalMessageAppId is null"));
    EXPECT_FALSE(profile->personalMessagePcid);
}

TEST_F(ProfileTest, PersonalMessageIsCutTo160CharactersWithoutSplittingOne) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "a\xc3\xa9";  // 200 characters, 300 bytes
    Profile::Update update;
    update.setPersonalMessage(text, boost::none);
    EXPECT_EQ(text.substr(0, 240), *update.personalMessage);
}

TEST_F(ProfileTest, DisplayNameIsCleanedAndFallsBackToThePin) {
    auto profile = load();
    Profile::Update update;
    update.displayName = std::string(":,");
    ASSERT_TRUE(profile->save(update));
    EXPECT_EQ(localPin, text("select DisplayName from Users where UserId = 0"));
    update.displayName = std::string("A:n,n");
    ASSERT_TRUE(profile->save(update));
    EXPECT_EQ("Ann", profile->displayName);
}

TEST_F(ProfileTest, OnChangedOnlyForPublishedFieldsOrASetupStateChange) {
    auto profile = load();
    Profile::Update quiet;
    quiet.keepChatHistory = true;
    ASSERT_TRUE(profile->save(quiet));
    EXPECT_EQ(0, changes);
    Profile::Update avatar;
    avatar.avatarHash = std::string("h");
    ASSERT_TRUE(profile->save(avatar));
    EXPECT_EQ(1, changes);
    Profile::Update setup;
    setup.userInitiatedSetup = true;
    ASSERT_TRUE(profile->save(setup));
    EXPECT_EQ(2, changes);
}

TEST_F(ProfileTest, FailedPinWriteReturnsFalseAndKeepsTheStoreAndObject) {
    long long const other = addUser("5", {"0000beef"});
    auto profile = load();
    zel::slog::SlogCapture log;
    Profile::Update update;
    update.pins = std::set<Pin>{Pin("0000beef")};
    update.displayName = std::string("Changed");
    EXPECT_FALSE(profile->save(update));
    EXPECT_TRUE(log.contains("pav::data::Profile: Can't write Profile pins: "));
    EXPECT_EQ(0, beforeWipes);
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(1, count("UserPins", "UserId = 0 and Pin = '0a0b0c0d'"));
    EXPECT_EQ(1, count("UserPins", "UserId = " + std::to_string(other)));
    EXPECT_EQ(localPin, text("select DisplayName from Users where UserId = 0"));
    EXPECT_EQ(8, number("pragma user_version"));
    EXPECT_EQ(localPin, profile->displayName);
    EXPECT_TRUE(profile->devicePinRegistered);
}

TEST_F(ProfileTest, FailedUsersWriteReturnsFalseWithoutWiping) {
    addUser("77");
    auto profile = load();
    Profile::Update update;
    update.registrationId.emplace(77);  // another user holds it
    update.keepChatHistory = true;
    EXPECT_FALSE(profile->save(update));
    EXPECT_EQ(0, number("select KeepChatHistory from Profile"));
    EXPECT_FALSE(profile->keepChatHistory);
    EXPECT_FALSE(profile->address.registrationId());
    EXPECT_EQ(0, beforeWipes);
    EXPECT_TRUE(exits.empty());
}

TEST_F(ProfileTest, UnknownStatusFailsTheSave) {
    auto profile = load();
    zel::slog::SlogCapture log;
    Profile::Update update;
    update.statusId = 99;
    update.location = std::string("x");
    EXPECT_FALSE(profile->save(update));
    EXPECT_TRUE(log.contains("pav::data::Profile: Unable to retrieve Status for statusId=99: "));
    EXPECT_EQ("", text("select Location from Profile"));
    update.statusId = 2;
    ASSERT_TRUE(profile->save(update));
    EXPECT_EQ("Busy", profile->status);
    EXPECT_TRUE(profile->isBusy);
}

TEST_F(ProfileTest, SaveJoinsTheCallersTransaction) {
    auto profile = load();
    {
        orv::db::Transaction transaction(database().m_database);
        Profile::Update update;
        update.location = std::string("Here");
        ASSERT_TRUE(profile->save(update));
    }
    EXPECT_EQ("", text("select Location from Profile"));
}

TEST_F(ProfileTest, OwnAddressByRegistrationIdOrAnyPin) {
    exec("update Users set RegIdIdent = 42 where UserId = 0");
    auto profile = load();
    using orv::orv_im::Address;
    EXPECT_TRUE(profile->isOwnAddress(Address("42/00000001")));
    EXPECT_TRUE(profile->isOwnAddress(Address("00000001,0a0b0c0d")));
    EXPECT_FALSE(profile->isOwnAddress(Address("43/00000001")));
}

TEST_F(ProfileTest, BundleVersionIsFourSixteenBitParts) {
    EXPECT_EQ("0.0.0.0", Profile::formatBundleVersion(0));
    EXPECT_EQ("65535.1.0.2", Profile::formatBundleVersion(0xffff000100000002ULL));
}

TEST_F(ProfileTest, ProfileElementIsExactJson) {
    addApp(9, "Shown");
    addProfileApp(number("select AppId from Apps where Pcid = 9"), "shown");
    addApp(10, "Hidden");
    addProfileApp(number("select AppId from Apps where Pcid = 10"), "hidden", 101);
    exec(
        "update Profile set ShowLocationTimezone = 1, Location = 'Oslo', Timezone = 'CET', "
        "PersonalMessage = 'pm \"q\"', PersonalMessageTimestamp = 12, AvatarHash = 'ah'");
    exec("update Users set DisplayName = 'Me' where UserId = 0");
    auto profile = load();
    EXPECT_EQ(
        "{\"name\":\"profile\",\"value\":{\"displayName\":\"Me\",\"pin\":\"0a0b0c0d\",\"uri\":\"pavpim://user/id/0\","
        "\"personalMessage\":\"pm \\\"q\\\"\",\"personalMessageTimestamp\":\"12\",\"nowPlayingMessage\":\"\","
        "\"avatarHash\":\"ah\",\"emailAddress\":\"\",\"pins\":[\"0a0b0c0d\"],\"showLocationTimezone\":true,"
        "\"location\":\"Oslo\",\"timezone\":\"CET\",\"installedApps\":[\"pavpim://app/pcid/9\"]}}",
        element(*profile));
}

TEST_F(ProfileTest, UpdateAndLocalUserElementsCarryOnlyTheSetMembers) {
    Profile::Update update;
    update.displayName = std::string("N");
    update.setPersonalMessage("m", 3LL);
    update.personalMessageTimestamp = 5u;
    update.pins = std::set<Pin>{Pin("00000001")};
    update.showLocationTimezone = false;
    update.location = std::string("hidden");
    data::ProfileApp::List apps;
    update.installedApps = &apps;
    EXPECT_EQ(
        "{\"name\":\"profile\",\"value\":{\"displayName\":\"N\",\"personalMessage\":\"m\","
        "\"personalMessageTimestamp\":\"5\",\"personalMessageTpaUri\":\"pavpim://app/pcid/3\","
        "\"pins\":[\"00000001\"],\"showLocationTimezone\":false}}",
        json(update));
    update.showLocationTimezone = true;
    EXPECT_EQ(
        "{\"uri\":\"pavpim://user/id/0\",\"displayName\":\"N\",\"personalMessage\":\"m\","
        "\"personalMessageTimestamp\":\"5\",\"personalMessageTpaUri\":\"pavpim://app/pcid/3\","
        "\"showLocationTimezone\":true,\"location\":\"hidden\"}",
        json(Profile::LocalUserUpdate(update)));
}

TEST_F(ProfileTest, AvatarDataAndStoredPin) {
    exec("update Profile set AvatarData = x'0102'");
    auto profile = load();
    std::string data;
    ASSERT_TRUE(profile->loadAvatarData(data));
    EXPECT_EQ(std::string("\x01\x02", 2), data);
    EXPECT_EQ(localPin, Profile::loadPin(database()).text());
}

TEST_F(ProfileTest, ReloadStatusReadsTheCurrentStatus) {
    auto profile = load();
    exec("update Statuses set Status = 'Here' where StatusId = 1");
    profile->reloadStatus();
    EXPECT_EQ("Here", profile->status);
    profile->statusId = 42;
    EXPECT_THROW(profile->reloadStatus(), data::not_found);
}

}  // namespace
}  // namespace pav::test
