// The location and time-zone updaters on a real store: what they save, log, show the UI and send
// to contacts.
#include "pavcore/core/core/LocationUpdater.h"
#include "pavcore/core/core/TimeZoneUpdater.h"
#include "pavcore/core/core/UiVazozizur.h"

#include "pavcore/core/tests/StoreFixture.h"
#include "platform/slog/SlogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav::test {
namespace {

using data::Profile;

class ProfileFieldUpdaterTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        exec("update Profile set Location = 'CA', Timezone = 'America/Toronto', ShowLocationTimezone = 1");
        long long const user = addUser("5", {"00000005"});
        addContact(user);
        m_profile = std::make_unique<Profile>(
            database(), orv::pin::Pin(localPin), "guid", "", "java", 1, [](std::string const&) { return true; },
            [](int) {}, std::vector<std::string>{}, [] {}, [](Profile const&) {});
        m_location = std::make_unique<core::LocationUpdater>(database(), m_ui, sender(), *m_profile);
        m_timeZone = std::make_unique<core::TimeZoneUpdater>(database(), m_ui, sender(), *m_profile);
    }

    // Records each status notification as one line.
    core::StatusUpdateSender sender() {
        return [this](std::vector<orv::orv_im::Address> const& to, bool first, std::string const& message,
                      boost::optional<std::int64_t> const& app, std::string const& status, bool busy,
                      boost::optional<std::string> const& location, boost::optional<std::string> const& timeZone,
                      bool last) {
            std::string line;
            for (auto const& a : to) line += a.text() + ";";
            line += " " + std::to_string(first) + " " + message + " " + (app ? std::to_string(*app) : "-") + " " +
                    status + " " + std::to_string(busy) + " " + location.value_or("-") + " " + timeZone.value_or("-") +
                    " " + std::to_string(last);
            m_status.push_back(line);
        };
    }
    // The updaters' own log lines of that severity.
    std::vector<std::string> severities(int severity) const {
        std::vector<std::string> out;
        for (auto const& r : m_log.records())
            if (r.severity == severity && r.text.find("Updater: ") != std::string::npos) out.push_back(r.text);
        return out;
    }

    zel::slog::SlogCapture m_log;
    std::vector<std::string> m_ui_sent;
    core::UiVazozizur m_ui{
        [this](std::string const& text, std::string const& client) { m_ui_sent.push_back(client + "|" + text); }};
    std::vector<std::string> m_status;
    std::unique_ptr<Profile> m_profile;
    std::unique_ptr<core::LocationUpdater> m_location;
    std::unique_ptr<core::TimeZoneUpdater> m_timeZone;
};

TEST_F(ProfileFieldUpdaterTest, ANewCountryIsSavedShownAndSentOnce) {
    m_location->update("FR");
    m_location->update("FR");
    EXPECT_EQ("FR|America/Toronto", text("select Location || '|' || Timezone from Profile"));
    EXPECT_EQ("FR", m_profile->location);
    EXPECT_EQ(std::vector<std::string>{"pav::core::LocationUpdater: Location has changed to FR"}, severities(5));
    ASSERT_EQ(1u, m_ui_sent.size());
    EXPECT_EQ(
        "|{\"listChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"profile\",\"value\":{"
        "\"showLocationTimezone\":true,\"location\":\"FR\",\"timezone\":\"America/Toronto\"}}]}}",
        m_ui_sent[0]);
    ASSERT_EQ(1u, m_status.size());
    EXPECT_EQ("5/00000005; 0 " + m_profile->personalMessage + " - " + m_profile->status + " " +
                  std::to_string(m_profile->isBusy) + " FR America/Toronto 1",
              m_status[0]);
}

TEST_F(ProfileFieldUpdaterTest, WithoutSharingOnlyTheProfileChanges) {
    exec("update Profile set ShowLocationTimezone = 0");
    m_profile = std::make_unique<Profile>(
        database(), orv::pin::Pin(localPin), "guid", "", "java", 1, [](std::string const&) { return true; }, [](int) {},
        std::vector<std::string>{}, [] {}, [](Profile const&) {});
    core::TimeZoneUpdater updater(database(), m_ui, sender(), *m_profile);
    updater.update("Europe/Paris");
    EXPECT_EQ("CA|Europe/Paris", text("select Location || '|' || Timezone from Profile"));
    EXPECT_EQ(std::vector<std::string>{"pav::core::TimeZoneUpdater: Time zone has changed to Europe/Paris"},
              severities(5));
    EXPECT_TRUE(m_ui_sent.empty());
    EXPECT_TRUE(m_status.empty());
}

TEST_F(ProfileFieldUpdaterTest, AnEmptyValueIsAChangeLikeAnyOther) {
    m_timeZone->update("");
    EXPECT_EQ("CA|", text("select Location || '|' || Timezone from Profile"));
    ASSERT_EQ(1u, m_status.size());
    EXPECT_NE(std::string::npos, m_status[0].find(" CA  1"));
}

TEST_F(ProfileFieldUpdaterTest, AFailedSaveChangesNothingAndTheNextReportRetries) {
    exec("create trigger NoSave before update on Profile begin select raise(abort, 'read-only'); end");
    m_location->update("DE");
    EXPECT_EQ("CA", text("select Location from Profile"));
    EXPECT_EQ("CA", m_profile->location);
    std::vector<std::string> const errors = severities(2);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ("pav::core::LocationUpdater: Failed to update the Profile location to DE", errors.back());
    EXPECT_TRUE(severities(5).empty());
    EXPECT_TRUE(m_ui_sent.empty());
    EXPECT_TRUE(m_status.empty());
    exec("drop trigger NoSave");
    m_location->update("DE");
    EXPECT_EQ("DE", text("select Location from Profile"));
    EXPECT_EQ(1u, m_status.size());
}

TEST_F(ProfileFieldUpdaterTest, WithoutContactAddressesTheUiStillHears) {
    exec("alter table Contacts rename to ContactsElsewhere");
    m_timeZone->update("Asia/Tokyo");
    EXPECT_EQ("Asia/Tokyo", text("select Timezone from Profile"));
    EXPECT_EQ(1u, m_ui_sent.size());
    EXPECT_TRUE(m_status.empty());
    EXPECT_EQ(std::vector<std::string>{"pav::core::TimeZoneUpdater: Could not load contact addresses; unable to send "
                                       "time zone update for the user"},
              severities(4));
}

}  // namespace
}  // namespace pav::test
