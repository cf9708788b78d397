// The UI's summary state over a real store: the recent-updates feed, the new-item flags and the
// globals the UI asks for.
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/tests/UiFixture.h"
#include "pavcore/core/tests/UiVazozizurTestPeer.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/json/parser/Array.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav::test {
namespace {

using data::RecentUpdate;

class UiRecentUpdatesTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        m_contact = addContact(addUser("11", {"0000c0c0"}));
    }

    void update(boost::optional<std::int64_t> contactId = boost::none) {
        m_ui->sendRecentUpdate(contactId, RecentUpdate::Type::PersonalMessage, std::string("old"), std::string("new"),
                               boost::none, 1700000000);
    }
    long long stored() { return number("select count(*) from RecentUpdates"); }
    bool sentContains(std::string const& piece) const {
        for (auto const& text : m_sent)
            if (text.find(piece) != std::string::npos) return true;
        return false;
    }

    long long m_contact = 0;
};

TEST_F(UiRecentUpdatesTest, aContactsUpdateIsStoredAnnouncedAndRaisesTheFlag) {
    update(m_contact);
    EXPECT_EQ(1, stored());
    ASSERT_EQ(2u, m_sent.size());
    EXPECT_EQ(0u, m_sent[0].find("|{\"listAdd\":{\"type\":\"recentUpdate\",\"elements\":[{")) << m_sent[0];
    EXPECT_EQ("|{\"listChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"hasNewUpdate\",\"value\":true}]}}",
              m_sent[1]);
    EXPECT_TRUE(m_profile->hasNewUpdate);
    // Raised once: the next update only announces itself; the user's own never raise it.
    m_sent.clear();
    update(m_contact);
    update();
    EXPECT_EQ(2u, m_sent.size());
    EXPECT_EQ(3, stored());
}

TEST_F(UiRecentUpdatesTest, blockedAndSuppressedUpdatesAreNeitherStoredNorSent) {
    exec("update Contacts set BlockRecentUpdates = 1");
    update(m_contact);
    EXPECT_TRUE(m_log.contains("pav::core::UiVazozizur: RecentUpdate will not be sent for contactId=" +
                               std::to_string(m_contact) + " because updates are blocked"));
    {
        core::UiVazozizur::RecentUpdateSuppressor const suppressor(*m_ui);
        update();
        update(m_contact);
    }
    EXPECT_EQ(0, stored());
    EXPECT_TRUE(m_sent.empty());
    EXPECT_FALSE(m_profile->hasNewUpdate);
    update();
    EXPECT_EQ(1, stored());
}

TEST_F(UiRecentUpdatesTest, theFeedKeepsTheNewestHundredWithoutRemovals) {
    update();
    long long const oldest = number("select min(RecentUpdateId) from RecentUpdates");
    for (int i = 0; i < 100; ++i) update();
    EXPECT_EQ(100, stored());
    EXPECT_EQ(0, number("select count(*) from RecentUpdates where RecentUpdateId = " + std::to_string(oldest)));
    EXPECT_FALSE(sentContains("listRemove"));
}

TEST_F(UiRecentUpdatesTest, flagsClearOnlyWhenNothingUnreadIsLeft) {
    struct Case {
        char const* flagColumn;
        char const* countColumn;
        void (core::UiVazozizur::*clear)();
        bool data::Profile::*flag;
        char const* global;
    } const cases[] = {
        {"HasNewInvite", "NewInviteCount", &core::UiVazozizur::updateHasNewInvite, &data::Profile::hasNewInvite,
         "{\"name\":\"hasNewInvite\",\"value\":false}"},
        {"HasNewMessage", "NewMessageCount", &core::UiVazozizur::updateHasNewMessage, &data::Profile::hasNewMessage,
         "{\"name\":\"hasNewMessage\",\"value\":false}"},
        {"HasNewUpdate", "NewUpdateCount", &core::UiVazozizur::updateHasNewUpdate, &data::Profile::hasNewUpdate,
         "{\"name\":\"hasNewUpdate\",\"value\":false}"},
        {"HasNewChannelPost", "UnreadChannelCount", &core::UiVazozizur::updateHasNewChannelPost,
         &data::Profile::hasNewChannelPost, "{\"name\":\"hasNewChannelUpdate\",\"value\":false}"},
        {"HasNewPushedChannel", "UnreadPushedChannelCount", &core::UiVazozizur::updateHasNewPushedChannel,
         &data::Profile::hasNewPushedChannel, "{\"name\":\"hasNewChannelUpdate\",\"value\":false}"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.flagColumn);
        m_sent.clear();
        (*m_profile).*c.flag = true;
        exec(std::string("update ProfileEventFlags set ") + c.flagColumn + " = 1, " + c.countColumn + " = 1");
        ((*m_ui).*c.clear)();
        EXPECT_TRUE((*m_profile).*c.flag);
        EXPECT_TRUE(m_sent.empty());
        exec(std::string("update ProfileEventFlags set ") + c.countColumn + " = 0");
        ((*m_ui).*c.clear)();
        EXPECT_FALSE((*m_profile).*c.flag);
        EXPECT_EQ(0, number(std::string("select ") + c.flagColumn + " from ProfileEventFlags"));
        ASSERT_EQ(1u, m_sent.size());
        EXPECT_NE(std::string::npos, m_sent[0].find(c.global)) << m_sent[0];
        // A cleared flag stays quiet.
        ((*m_ui).*c.clear)();
        EXPECT_EQ(1u, m_sent.size());
    }
    // The channel global combines both channel flags.
    m_sent.clear();
    m_profile->hasNewPushedChannel = true;
    m_profile->hasNewChannelPost = true;
    m_ui->updateHasNewChannelPost();
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_NE(std::string::npos, m_sent[0].find("{\"name\":\"hasNewChannelUpdate\",\"value\":true}"));
}

TEST_F(UiRecentUpdatesTest, markingReadAndClearing) {
    update(m_contact);
    update(m_contact);
    long long const first = number("select min(RecentUpdateId) from RecentUpdates");
    m_sent.clear();
    pav::core::UiVazozizurTestPeer(*m_ui).handleMarkRecentUpdatesRead(first - 1);
    EXPECT_TRUE(m_sent.empty());
    pav::core::UiVazozizurTestPeer(*m_ui).handleMarkRecentUpdatesRead(first);
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ("|{\"listChange\":{\"type\":\"recentUpdate\",\"elements\":[{\"id\":\"" + std::to_string(first) +
                  "\",\"read\":true}]}}",
              m_sent[0]);

    m_sent.clear();
    pav::core::UiVazozizurTestPeer(*m_ui).handleClearRecentUpdates(first + 1);
    EXPECT_EQ(0, stored());
    ASSERT_EQ(2u, m_sent.size());
    EXPECT_EQ("|{\"listAll\":{\"type\":\"recentUpdate\"}}", m_sent[0]);
    EXPECT_EQ("|{\"listChunk\":{\"type\":\"recentUpdate\",\"elements\":[],\"last\":true}}", m_sent[1]);
}

TEST_F(UiRecentUpdatesTest, globalsInRequestOrderUnknownOnesLeftOut) {
    protocol::SendArgs args;
    args.clientId = "ui7";
    args.cookie = std::string("c9");
    orv::json::parser::Array const request(
        std::string("[{\"name\":\"localPin\"},{\"name\":\"noSuchGlobal\"},{\"name\":\"defaultCategory\"},"
                    "{\"name\":\"keepChatHistory\"},{\"name\":\"statusMessageId\"},{\"name\":\"setupState\"}]"));
    pav::core::UiVazozizurTestPeer(*m_ui).handleGlobalElements(args, request);
    ASSERT_EQ(2u, m_sent.size());
    EXPECT_EQ("ui7|{\"listElements\":{\"type\":\"global\",\"cookie\":\"c9\"}}", m_sent[0]);
    EXPECT_EQ(
        "ui7|{\"listChunk\":{\"type\":\"global\",\"elements\":[{\"name\":\"localPin\",\"value\":\"0a0b0c0d\"},"
        "{\"name\":\"defaultCategory\",\"value\":1},{\"name\":\"keepChatHistory\",\"value\":false},"
        "{\"name\":\"statusMessageId\",\"value\":{\"id\":" +
            std::to_string(m_profile->statusId) +
            "}},{\"name\":\"setupState\",\"value\":{\"state\":"
            "\"NotRequested\"}}],\"last\":true}}",
        m_sent[1]);
    EXPECT_TRUE(m_log.contains("pav::core::UiVazozizur: Ignoring noSuchGlobal for type=\"global\""));

    // Before the PIN is known it is an empty text; with no channel owner profile the element is dropped.
    m_sent.clear();
    exec("delete from ChannelOwnerProfile");
    m_profile->pin = orv::pin::Pin::m_zero;
    pav::core::UiVazozizurTestPeer(*m_ui).handleGlobalElements(
        args, orv::json::parser::Array(std::string("[{\"name\":\"localPin\"},{\"name\":\"channelOwnerProfile\"}]")));
    ASSERT_EQ(2u, m_sent.size());
    EXPECT_NE(std::string::npos, m_sent[1].find("[{\"name\":\"localPin\",\"value\":\"\"}]")) << m_sent[1];
    EXPECT_TRUE(m_log.contains("Unable to lookup channel owner profile from DB: "));
}

// Before the registration made it a phone has no default category: a UI asking then is no fault.
TEST_F(UiRecentUpdatesTest, noDefaultCategoryIsAnErrorOnlyOnceSetUp) {
    exec("delete from Contacts");
    exec("delete from Categories");
    protocol::SendArgs args;
    orv::json::parser::Array const request(std::string("[{\"name\":\"defaultCategory\"}]"));
    struct Case {
        bool userInitiatedSetup;
        std::uint32_t contactListVersion;
        data::SetupState::type state;
        bool error;
    } const cases[] = {{false, 0, data::SetupState::NotRequested, false},
                       {true, 0, data::SetupState::Ongoing, false},
                       {true, 3, data::SetupState::Success, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.state);
        m_sent.clear();
        m_log.clear();
        m_profile->userInitiatedSetup = c.userInitiatedSetup;
        m_profile->isProfileSetup = true;
        m_profile->contactListVersion = c.contactListVersion;
        ASSERT_EQ(c.state, m_profile->setupState());
        pav::core::UiVazozizurTestPeer(*m_ui).handleGlobalElements(args, request);
        ASSERT_EQ(2u, m_sent.size());
        EXPECT_NE(std::string::npos, m_sent[1].find("\"elements\":[]")) << m_sent[1];
        EXPECT_EQ(c.error, m_log.contains("Unable to lookup defaultCategory global: "));
        EXPECT_EQ(!c.error, m_log.contains("No default category before the setup is complete"));
    }
}

}  // namespace
}  // namespace pav::test

namespace pav::test {
namespace {

TEST_F(UiRecentUpdatesTest, theWholeFeedToTheRequesterWithoutItsCookie) {
    update(m_contact);
    update();
    m_sent.clear();
    m_ui->receive("c5", "{\"requestListAll\":{\"type\":\"recentUpdate\",\"id\":\"L1\",\"cookie\":\"x\"}}");
    ASSERT_EQ(2u, m_sent.size());
    EXPECT_EQ("c5|{\"listAll\":{\"type\":\"recentUpdate\",\"id\":\"L1\"}}", m_sent[0]);
    EXPECT_EQ(0u, m_sent[1].find("c5|{\"listChunk\":{\"type\":\"recentUpdate\",\"id\":\"L1\",\"elements\":[{"))
        << m_sent[1];
    EXPECT_NE(std::string::npos, m_sent[1].find("\"last\":true}}"));
    m_sent.clear();
    m_ui->receive("c5", "{\"requestListAll\":{\"type\":\"noSuchList\"}}");
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(m_log.contains("pav::core::UiVazozizur: Ignoring requestListAll for unknown type=\"noSuchList\""));
}

}  // namespace
}  // namespace pav::test
