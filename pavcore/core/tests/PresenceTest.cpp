// Presence over the server link and a real store: a contact's notifications into the store, the UI,
// recent updates and the platform; the now-playing clear timers and the client status on a clock
// set by hand; the status and media notifications the phone sends.
#include "pavcore/core/tests/PresenceFixture.h"
#include "pavcore/core/tests/QmtVazozizurTestPeer.h"
#include "protocol/orv_im/ClientStatus.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/PluginInfo.h"
#include "testing/FaultyVfs.h"

#include <gtest/gtest.h>

#include <map>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using Code = im::NotificationStatusCode;

std::string const annPin = "20000001";
std::string const clearTimer = "Clear NowPlaying message";

struct Blob {
    Code::type code;
    // Defaults, so that a table row names only what it sets.
    boost::optional<std::string> personalMessage = boost::none;
    boost::optional<std::string> status = boost::none;
    boost::optional<std::int64_t> duration = boost::none;
    im::NotificationType::type type = im::NotificationType::User;
    boost::optional<std::string> country = boost::none;
    boost::optional<std::string> timeZone = boost::none;
    boost::optional<std::string> location = boost::none;

    im::NotificationDataBlob make() const {
        return im::NotificationDataBlob(code, personalMessage, boost::none, boost::none, nullptr, boost::none,
                                        boost::none, status, boost::none, timeZone, location, boost::none, type,
                                        duration, boost::none, country);
    }
};

class PresenceTest : public PresenceFixture {
protected:
    void SetUp() override {
        PresenceFixture::SetUp();
        m_annUser = addUser("1001", {annPin.c_str()});
        m_ann = addContact(m_annUser);
    }
    void receive(Blob const& blob) { receiveFrom(annPin, blob.make()); }
    std::string contactColumn(std::string const& column) {
        return text("select " + column + " from Contacts where ContactId = " + std::to_string(m_ann));
    }
    std::vector<std::string> platformCalls() {
        std::vector<std::string> calls;
        calls.swap(m_platform.calls);
        return calls;
    }

    long long m_annUser = 0;
    long long m_ann = 0;
};

TEST_F(PresenceTest, busyWithUnchangedStatusChangesOnlyTheBusyFlag) {
    exec("update Contacts set CurrentStatus = 'Busy'");
    receive({Code::NotifBusy, boost::none, std::string("Busy")});
    EXPECT_EQ("1", contactColumn("IsStatusBusy"));
    EXPECT_EQ((std::vector<std::string>{"contactStatusChanged " + annPin + " pm=- pcid=- status=- busy=1"}),
              platformCalls());
    std::vector<std::string> const texts = uiTexts();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("{\"listChange\":{\"type\":\"user\",\"elements\":[{\"uri\":\"" +
                  data::Uri(data::Uri::Type::User, m_annUser).text() + "\",\"showBusy\":true}]}}",
              texts[0]);

    // The same again changes nothing.
    receive({Code::NotifBusy, boost::none, std::string("Busy")});
    EXPECT_TRUE(uiTexts().empty());
    EXPECT_TRUE(platformCalls().empty());
    EXPECT_TRUE(m_log.contains(": No updates required to "));
}

TEST_F(PresenceTest, personalMessageIsCutAndRecordedForUserNotificationsOnly) {
    std::string message;
    for (int i = 0; i < 200; ++i) message += "\xC3\xA9";
    receive({Code::NotifAvailable, message, std::string("Available")});
    std::string const stored = contactColumn("PersonalMessage");
    EXPECT_EQ(message.substr(0, 320), stored);
    EXPECT_EQ(std::to_string(m_now), contactColumn("PersonalMessageTimestamp"));
    EXPECT_EQ("0", contactColumn("IsStatusBusy"));
    EXPECT_EQ(1, count("RecentUpdates", "Type = 2 and ContactId = " + std::to_string(m_ann)));
    EXPECT_EQ((std::vector<std::string>{"contactStatusChanged " + annPin + " pm=" + stored +
                                        " pcid=- status=Available busy=-"}),
              platformCalls());

    // Set by an application: the platform hears of it, the recent updates do not.
    receive({Code::NotifCustomizedAvailable, std::string("from an app"), boost::none, boost::none,
             im::NotificationType::Programmatic});
    EXPECT_EQ("from an app", contactColumn("PersonalMessage"));
    EXPECT_EQ(1, count("RecentUpdates", "Type = 2"));
    EXPECT_EQ(1u, platformCalls().size());
}

TEST_F(PresenceTest, countryAndTimeZone) {
    receive({Code::NotifAvailable, boost::none, boost::none, boost::none, im::NotificationType::User, std::string("FR"),
             std::string("Europe/Paris")});
    EXPECT_EQ("FR", contactColumn("Location"));
    EXPECT_EQ("Europe/Paris", contactColumn("Timezone"));
    EXPECT_TRUE(platformCalls().empty());
    std::vector<std::string> const texts = uiTexts();
    ASSERT_EQ(1u, texts.size());
    EXPECT_NE(std::string::npos, texts[0].find("\"location\":\"FR\",\"timezone\":\"Europe/Paris\""));

    // An older phone names the flag picture only.
    receive({Code::NotifAvailable, boost::none, boost::none, boost::none, im::NotificationType::User, boost::none,
             std::string("Europe/London"), std::string("Flag_of_the_United_Kingdom.svg.20.png")});
    EXPECT_EQ("GB", contactColumn("Location"));
    EXPECT_EQ("Europe/London", contactColumn("Timezone"));
}

TEST_F(PresenceTest, nowPlayingClearTimer) {
    receive({Code::NotifNowPlaying, std::string("Song - Band"), boost::none, 1000});
    EXPECT_EQ("Song - Band", contactColumn("NowPlayingMessage"));
    EXPECT_EQ(5000, dueIn(clearTimer));
    EXPECT_EQ(1, count("RecentUpdates", "Type = 3"));
    uiTexts();
    advance(4999);
    EXPECT_EQ("Song - Band", contactColumn("NowPlayingMessage"));
    advance(1);
    EXPECT_EQ("", contactColumn("NowPlayingMessage"));
    EXPECT_EQ(1u, uiTexts().size());

    // The longest life, then the same text: the timer does not move.
    receive({Code::NotifNowPlaying, std::string("Long - Band"), boost::none, 7200000});
    EXPECT_EQ(3600000, dueIn(clearTimer));
    advance(1000);
    receive({Code::NotifNowPlaying, std::string("Long - Band"), boost::none, 10000});
    EXPECT_EQ(3599000, dueIn(clearTimer));
    // A new text without a duration: the default life, one timer.
    receive({Code::NotifNowPlaying, std::string("Other - Band")});
    EXPECT_EQ(300000, dueIn(clearTimer));
    EXPECT_EQ(1u, pendingTasks().size());

    // Stopped: emptied, timer dropped; stopped again: nothing said.
    uiTexts();
    receive({Code::NotifNowNotPlaying});
    EXPECT_EQ("", contactColumn("NowPlayingMessage"));
    EXPECT_EQ(-1, dueIn(clearTimer));
    EXPECT_EQ(1u, uiTexts().size());
    receive({Code::NotifNowNotPlaying});
    EXPECT_TRUE(uiTexts().empty());
}

TEST_F(PresenceTest, nonContactUpdatesOnlyItsInvitation) {
    std::string const pin = "20000051";
    long long const user = addUser("2051", {pin.c_str()});
    long long const invitation = addInvitation(user, pin, 7);
    receiveFrom(pin, Blob{Code::NotifAvailable, std::string("hi"), std::string("Away")}.make());
    EXPECT_EQ("hi|Away|0",
              text("select PersonalMessage || '|' || StatusMessage || '|' || IsStatusBusy from Invitations where "
                   "InvitationId = " +
                   std::to_string(invitation)));
    receiveFrom(pin, Blob{Code::NotifNowPlaying, std::string("Song - Band")}.make());
    EXPECT_EQ("hi", text("select PersonalMessage from Invitations"));
    EXPECT_TRUE(pendingTasks().empty());
    // Nobody at all: dropped.
    receiveFrom("20000099", Blob{Code::NotifBusy, std::string("x"), std::string("Busy")}.make());
    EXPECT_TRUE(uiTexts().empty());
}

TEST_F(PresenceTest, typingGoesToTheConversationManager) {
    receive({Code::NotifTyping});
    receive({Code::NotifNotTyping});
    EXPECT_EQ((std::vector<std::string>{"receiveTypingNotification " + annPin + " 4",
                                        "receiveTypingNotification " + annPin + " 5"}),
              m_conversations.calls);
}

TEST_F(PresenceTest, clientStatusRepeatsAndRetries) {
    data::Profile::Update registered;
    registered.registrationId = boost::optional<std::int64_t>(4242);
    ASSERT_TRUE(m_profile->save(registered));
    pav::core::QmtVazozizurTestPeer(*m_link).scheduleClientStatus(m_config.clientStatusSendDelay);
    EXPECT_EQ(86400000, dueIn("Send ClientStatus"));
    m_sendResult = orv::qmt::RateLimiter::SendResult::QueueFull;
    advance(86400000);
    ASSERT_EQ(1u, m_sent.size());
    im::ClientStatus const status = decoded<im::ClientStatus>(m_sent[0]);
    ASSERT_EQ(1u, status.pluginInfo().size());
    EXPECT_EQ(1, status.pluginInfo()[0]->pcid());
    EXPECT_EQ(false, *status.pluginInfo()[0]->blocked());
    EXPECT_EQ(4242, *status.registrationId());
    EXPECT_EQ(3600000, dueIn("Send ClientStatus"));
    m_sendResult = orv::qmt::RateLimiter::SendResult::Queued;
    advance(3600000);
    EXPECT_EQ(2u, m_sent.size());
    EXPECT_EQ(86400000, dueIn("Send ClientStatus"));
    EXPECT_EQ(1u, pendingTasks().size());
}

TEST_F(PresenceTest, statusUpdateCodes) {
    struct Case {
        char const* status;
        bool busy;
        Code::type code;
    };
    Case const cases[] = {{"Busy", false, Code::NotifBusy},
                          {"Available", true, Code::NotifBusy},
                          {"Available", false, Code::NotifAvailable},
                          {"At lunch", false, Code::NotifCustomizedAvailable}};
    std::vector<im::Address> const to{im::Address(boost::none, {orv::pin::Pin(annPin)})};
    for (Case const& c : cases) {
        m_sent.clear();
        m_link->sendStatusUpdate(to, false, "pm", boost::none, c.status, c.busy, std::string("GB"),
                                 std::string("Europe/London"), false);
        ASSERT_EQ(1u, m_sent.size()) << c.status;
        im::NotificationDataBlob const blob = decoded<im::NotificationDataBlob>(m_sent[0]);
        EXPECT_EQ(c.code, blob.statusCode()) << c.status;
        EXPECT_EQ(c.status, *blob.statusDescription());
        EXPECT_EQ("pm", *blob.personalMessage());
        EXPECT_EQ(localPin, *blob.fromPin());
        EXPECT_EQ("GB", *blob.countryCode());
        EXPECT_EQ("Flag_of_the_United_Kingdom.svg.20.png", *blob.location());
        EXPECT_EQ("Europe/London", *blob.TZ());
        EXPECT_EQ(im::NotificationType::User, *blob.notifType());
        EXPECT_EQ(std::vector<std::string>{annPin}, m_sent[0].out.pins);
    }
    m_sent.clear();
    m_link->sendStatusUpdate(to, true, "", boost::none, "Available", false, boost::none, boost::none, false);
    im::NotificationDataBlob const blob = decoded<im::NotificationDataBlob>(m_sent.at(0));
    EXPECT_EQ(im::NotificationType::Programmatic, *blob.notifType());
    EXPECT_FALSE(blob.location());
    EXPECT_FALSE(blob.countryCode());
}

TEST_F(PresenceTest, mediaUpdate) {
    core::Media media;
    media.artist = "Band";
    media.track = "Song";
    media.duration = 180000;
    m_link->sendMediaUpdate(media);
    ASSERT_EQ(1u, m_sent.size());
    im::NotificationDataBlob const playing = decoded<im::NotificationDataBlob>(m_sent[0]);
    EXPECT_EQ(Code::NotifNowPlaying, playing.statusCode());
    EXPECT_EQ("Song - Band", *playing.personalMessage());
    EXPECT_EQ(180000, *playing.soundTrackDuration());
    EXPECT_EQ("Song - Band", m_profile->nowPlayingMessage);

    media.state = core::Media::State::Paused;
    m_link->sendMediaUpdate(media);
    im::NotificationDataBlob const paused = decoded<im::NotificationDataBlob>(m_sent.at(1));
    EXPECT_EQ(Code::NotifNowNotPlaying, paused.statusCode());
    EXPECT_FALSE(paused.personalMessage());
    EXPECT_EQ("", m_profile->nowPlayingMessage);

    // Without contacts nothing is sent and the profile keeps its text.
    m_link->sendMediaUpdate(boost::none);
    exec("delete from Contacts");
    media.state = core::Media::State::Playing;
    m_link->sendMediaUpdate(media);
    EXPECT_EQ(3u, m_sent.size());
    EXPECT_EQ("", m_profile->nowPlayingMessage);
    EXPECT_TRUE(m_log.contains(": No contacts to send Media update to"));
}

// A contact's notifications while the store refuses writes: each one's errors are said once however
// many come, and again for the next full disk once a notification was written.
class PresenceOnAFullDiskTest : public PresenceTest {
protected:
    // The errors (severity 3 or below) said since the last call, by text.
    std::map<std::string, int> errorsSaid() {
        std::map<std::string, int> said;
        for (auto const& record : m_log.records())
            if (record.severity <= 3) ++said[record.text];
        m_log.clear();
        return said;
    }

    // Made before the fixture opens the store; it fails nothing until a test asks.
    pav::testing::FaultyVfs m_disk;
};

TEST_F(PresenceOnAFullDiskTest, eachErrorIsSaidOncePerFullDisk) {
    m_log.clear();
    m_disk.fail(pav::testing::FaultyVfs::Calls::Write, "master.db");
    for (char const* message : {"out", "out fishing", "back soon"})
        receive({Code::NotifAvailable, std::string(message)});
    std::map<std::string, int> const first = errorsSaid();
    ASSERT_FALSE(first.empty());
    for (auto const& [text, times] : first) EXPECT_EQ(1, times) << text;

    m_disk.clear();
    receive({Code::NotifAvailable, std::string("home")});
    EXPECT_EQ("home", contactColumn("PersonalMessage"));
    EXPECT_TRUE(errorsSaid().empty());

    m_disk.fail(pav::testing::FaultyVfs::Calls::Write, "master.db");
    receive({Code::NotifAvailable, std::string("out again")});
    receive({Code::NotifAvailable, std::string("still out")});
    EXPECT_EQ(first, errorsSaid());
    m_disk.clear();
    EXPECT_EQ("home", contactColumn("PersonalMessage"));
}

}  // namespace
}  // namespace pav::test
