// Derived setup, progress and credential states, event flags, reset, PIN change, block flag and
// the data wipe with its injected callbacks.
#include "pavcore/core/data/Profile.h"

#include "pavcore/core/tests/AppStoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/bind.h"

#include <gtest/gtest.h>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace pav::test {
namespace {

using data::Profile;
using data::SetupState;
using orv::pin::Pin;

class ProfileStateTest : public AppStoreFixture {
protected:
    std::unique_ptr<Profile> load(std::string const& devicePin = localPin, bool withExit = true) {
        Profile::WipeExit exit;
        if (withExit) exit = [this](int status) { exits.push_back(status); };
        return std::make_unique<Profile>(
            database(), Pin(devicePin), "default-guid", "", "java", 1, nullptr, exit, dataFiles,
            [this] { ++beforeWipes; }, nullptr);
    }

    std::vector<int> exits;
    std::vector<std::string> dataFiles;
    int beforeWipes = 0;
};

std::string print(boost::optional<Profile::ProgressState::type> state) {
    return state ? orv::db::print(*state) : std::string("none");
}

TEST_F(ProfileStateTest, SetupAndProgressFollowTheFirstRuleThatApplies) {
    struct Case {
        bool disabled, userInitiated, setUp;
        std::uint32_t contactListVersion;
        bool migrationPin, migrationRegId, migrationEmail, regId;
        char const* state;
        char const* progress;
    } const cases[] = {
        {true, true, true, 1, false, false, false, true, "Disabled", "none"},
        {false, false, true, 1, false, false, false, true, "NotRequested", "none"},
        {false, true, false, 1, false, false, false, false, "Ongoing", "Completing"},
        {false, true, true, 0, false, false, false, true, "Ongoing", "Restoring"},
        {false, true, true, 0, false, false, false, false, "Ongoing", "Completing"},
        {false, true, true, 1, true, false, false, false, "Ongoing", "Transferring"},
        {false, true, true, 1, true, true, false, false, "Ongoing", "Restoring"},
        {false, true, true, 1, true, false, true, false, "Ongoing", "Restoring"},
        {false, true, true, 1, false, false, false, false, "Success", "none"},
    };
    auto profile = load();
    for (Case const& c : cases) {
        profile->isDisabled = c.disabled;
        profile->userInitiatedSetup = c.userInitiated;
        profile->isProfileSetup = c.setUp;
        profile->contactListVersion = c.contactListVersion;
        profile->migrationPin = c.migrationPin ? boost::make_optional(Pin("00000abc")) : boost::none;
        profile->migrationRegistrationId = c.migrationRegId ? boost::make_optional<std::int64_t>(3) : boost::none;
        profile->migrationEmailAddress = c.migrationEmail ? "a@b" : "";
        profile->address =
            orv::orv_im::Address(c.regId ? boost::make_optional<std::int64_t>(1) : boost::none, {Pin(localPin)});
        int const line = static_cast<int>(&c - cases);
        EXPECT_EQ(c.state, orv::db::print(profile->setupState())) << line;
        EXPECT_EQ(c.progress, print(profile->progressState())) << line;
    }
}

TEST_F(ProfileStateTest, CredentialsFollowTheFirstRuleThatApplies) {
    struct Case {
        char const* pin;
        char const* ecoId;
        char const* token;
        bool regId;
        bool verified;
        char const* json;
    } const cases[] = {
        {"00000000", "eco", "tok", true, false, "Unknown"}, {localPin, "", "tok", true, false, "Unknown"},
        {localPin, "eco", "", true, false, "Unknown"},      {localPin, "eco", "tok", true, false, "Verified"},
        {localPin, "eco", "tok", false, false, "Known"},    {localPin, "", "", false, true, "Verified"},
    };
    auto profile = load();
    for (Case const& c : cases) {
        profile->pin = Pin(c.pin);
        profile->wmidEcoId = c.ecoId;
        profile->wmidToken = c.token;
        profile->address =
            orv::orv_im::Address(c.regId ? boost::make_optional<std::int64_t>(1) : boost::none, {Pin(localPin)});
        EXPECT_EQ(std::string("{\"name\":\"wmidState\",\"value\":{\"credentials\":\"") + c.json + "\"}}",
                  json(Profile::WmidState(*profile, c.verified)));
    }
}

TEST_F(ProfileStateTest, SetupStateElementIsExactJson) {
    auto profile = load();
    EXPECT_EQ("{\"name\":\"setupState\",\"value\":{\"state\":\"NotRequested\"}}",
              json(Profile::GlobalSetupState(*profile)));
    profile->userInitiatedSetup = true;
    EXPECT_EQ("{\"name\":\"setupState\",\"value\":{\"state\":\"Ongoing\",\"progressMessage\":\"Completing\"}}",
              json(Profile::GlobalSetupState(*profile)));
    EXPECT_EQ("*unknown* [code=9]", orv::db::print(static_cast<SetupState::type>(9)));
}

TEST_F(ProfileStateTest, EventFlagsWriteOnlyTheSetMembers) {
    auto profile = load();
    zel::slog::SlogCapture log;
    EXPECT_TRUE(profile->updateEventFlags({}));
    Profile::EventFlags flags;
    flags.hasNewInvite = true;
    flags.hasNewChannelPost = true;
    ASSERT_TRUE(profile->updateEventFlags(flags));
    EXPECT_TRUE(profile->hasNewInvite);
    EXPECT_FALSE(profile->hasNewMessage);
    EXPECT_EQ(1, count("ProfileEventFlags", "HasNewInvite = 1 and HasNewChannelPost = 1 and HasNewMessage = 0"));
    flags = {};
    flags.hasNewInvite = false;
    ASSERT_TRUE(profile->updateEventFlags(flags));
    EXPECT_EQ(1, count("ProfileEventFlags", "HasNewInvite = 0 and HasNewChannelPost = 1"));
    exec("drop table ProfileEventFlags");
    flags.hasNewMessage = true;
    EXPECT_FALSE(profile->updateEventFlags(flags));
    EXPECT_FALSE(profile->hasNewMessage);
    EXPECT_TRUE(log.contains("pav::data::Profile: Can't write changes to ProfileEventFlags: "));
}

TEST_F(ProfileStateTest, ResetReturnsToAFreshProfileAndKeepsTheRest) {
    exec("update Users set RegIdIdent = 4, DisplayName = 'Me', WmidEcoIdIdent = 'eco' where UserId = 0");
    exec(
        "update Profile set UserInitiatedSetup = 1, IsProfileSetup = 1, ContactListVersion = 3, Suid = 's', "
        "IsBlocked = 1, WmidToken = 't', MigrationEmailAddress = 'a@b'");
    auto profile = load();
    profile->reset();
    EXPECT_EQ(localPin, profile->displayName);
    EXPECT_EQ(localPin, text("select DisplayName from Users where UserId = 0"));
    EXPECT_EQ(0, count("UserPins", "UserId = 0"));
    EXPECT_EQ(1, count("Users", "UserId = 0 and RegIdIdent is null and WmidEcoIdIdent = 'eco'"));
    EXPECT_EQ(1, count("Profile",
                       "UserInitiatedSetup = 0 and IsProfileSetup = 0 and ContactListVersion = 0 and "
                       "Suid = '' and Guid = 'default-guid' and IsBlocked = 1 and WmidToken = 't' and "
                       "MigrationEmailAddress = ''"));
    EXPECT_EQ("0a0b0c0d", profile->address.text());
    EXPECT_EQ(SetupState::NotRequested, profile->setupState());
    EXPECT_NE(std::string::npos, json(*profile).find("\"pins\":[]"));
}

TEST_F(ProfileStateTest, ResetServerInfoClearsPinsGuidAndSuid) {
    exec("update Profile set Guid = 'g', Suid = 's'");
    auto profile = load();
    EXPECT_TRUE(profile->resetServerInfo());
    EXPECT_EQ(1, count("Profile", "Guid = 'default-guid' and Suid = ''"));
    EXPECT_EQ(0, count("UserPins", "UserId = 0"));
}

TEST_F(ProfileStateTest, ChangePinStoresAFirstPinAndWipesOnAnyOtherChange) {
    exec("delete from UserPins where UserId = 0");
    exec("update Profile set Pin = '00000000'");
    auto profile = load("00000000");
    EXPECT_FALSE(profile->changePin(Pin("00000000")));
    EXPECT_TRUE(profile->changePin(Pin("0000abcd")));
    EXPECT_EQ("0000abcd", text("select Pin from Profile"));
    EXPECT_EQ("0000abcd", profile->address.text());
    EXPECT_TRUE(exits.empty());
    zel::slog::SlogCapture log;
    EXPECT_FALSE(profile->changePin(Pin("0000dcba")));
    EXPECT_TRUE(
        log.contains("pav::data::Profile: Attempt to change pin from pin=0000abcd to pin=0000dcba; wiping PAV data"));
    EXPECT_EQ(std::vector<int>{0}, exits);
    EXPECT_EQ(-1, number("pragma user_version"));
}

TEST_F(ProfileStateTest, BlockFlagIsAppliedInMemoryWhenTheWriteFails) {
    auto profile = load();
    profile->setBlockFlag(true);
    EXPECT_EQ(1, number("select IsBlocked from Profile"));
    exec("create trigger NoWrites before update on Profile begin select raise(abort, 'read only'); end");
    zel::slog::SlogCapture log;
    profile->setBlockFlag(false);
    EXPECT_FALSE(profile->isBlocked);
    EXPECT_EQ(1, number("select IsBlocked from Profile"));
    EXPECT_TRUE(log.contains("Can't write block flag to the database; applying it in memory anyway as a last resort"));
}

TEST_F(ProfileStateTest, WipeResetsMarksTheDatabaseRemovesFilesAndExits) {
    std::string const file = m_dir.file("data.bin");
    std::ofstream(file) << "x";
    std::string const full = m_dir.file("full");
    boost::filesystem::create_directory(full);
    std::ofstream(full + "/inside") << "x";
    std::string const empty = m_dir.file("empty\"&dir");
    boost::filesystem::create_directory(empty);
    dataFiles = {m_dir.file("missing"), full, file, empty};
    exec("update Users set DisplayName = 'Me' where UserId = 0");
    auto profile = load();
    zel::slog::SlogCapture log;
    profile->wipeData();
    EXPECT_EQ(std::vector<int>{0}, exits);
    EXPECT_EQ(0, beforeWipes);
    EXPECT_EQ(-1, number("pragma user_version"));
    EXPECT_EQ(localPin, text("select DisplayName from Users where UserId = 0"));
    EXPECT_FALSE(boost::filesystem::exists(file));
    EXPECT_FALSE(boost::filesystem::exists(empty));
    EXPECT_TRUE(boost::filesystem::exists(full + "/inside"));
    auto const texts = log.texts();
    auto const has = [&](std::string const& piece) {
        return std::find(texts.begin(), texts.end(), "pav::data::Profile: " + piece) != texts.end();
    };
    EXPECT_TRUE(has("Starting PAV data wipe"));
    EXPECT_TRUE(has("Unlinking \"" + m_dir.file("missing") + "\""));
    EXPECT_TRUE(has("Unlinking \"" + m_dir.file("empty&\"&&dir") + "\""));
    EXPECT_TRUE(log.contains("pav::data::Profile: Error deleting PAV data files: "));
    EXPECT_EQ(1, std::count_if(texts.begin(), texts.end(), [](std::string const& t) {
                  return t.find("Error deleting PAV data files") != std::string::npos;
              }));
    EXPECT_TRUE(has("Removed PAV data files"));
    EXPECT_TRUE(has("Completed PAV data wipe, stopping pavcore"));
}

TEST_F(ProfileStateTest, WipeWithoutExitFunctionEndsInAnException) {
    auto profile = load(localPin, false);
    EXPECT_THROW(profile->wipeData(), std::exception);
    EXPECT_EQ(-1, number("pragma user_version"));
}

TEST_F(ProfileStateTest, WipedDatabaseIsRebuiltOnTheNextStart) {
    auto profile = load();
    exec("update Users set DisplayName = 'Me' where UserId = 0");
    profile->wipeData();
    profile.reset();
    close();
    open();
    EXPECT_EQ(8, number("pragma user_version"));
    EXPECT_EQ("", text("select Pin from Profile"));
}

}  // namespace
}  // namespace pav::test
