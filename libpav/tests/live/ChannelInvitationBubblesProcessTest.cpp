// The channel invitation bubbles on two phones whose cores' channels clients talk to the web
// services' stand-in: A invites B to a channel without a name and with no message; B's bubble shows
// the default text, joins through the core and then shows the channel's PIN; A's bubble follows the
// invitation from sent to accepted. A join the service refuses leaves B's invitation pending (the
// core never marks one failed), so the bubble offers the join again, and the second join joins.
#include "BubblePhonesTest.h"
#include "CoreLog.h"
#include "pav/ChannelManager.h"
#include "pav/MessageType.h"
#include "pavui/bubbles/ChannelInvitationIncomingMessage.h"
#include "pavui/bubbles/ChannelInvitationOutgoingMessage.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Label.h"
#include "testing/phone/PhoneWebServices.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::WebServices;
using pav::testing::phone::Service;

const QString channel = "pavpim://channel/ex/AB12CD";

class ChannelInvitationBubblesProcessTest : public pav::test::BubblePhonesTest {
protected:
    ChannelInvitationBubblesProcessTest() {
        m_web.route("PUT", "/pavchannels/channels/AB12CD/subscriptions/asserted", 200, "{}");
        m_web.route("GET", "/pavchannels/channels/AB12CD", 200, R"({"id":"AB12CD","location":{"city":"Town"}})");
        for (auto* phone : {&m_a, &m_b}) m_web.serve(*phone);
    }
    static QString label(wm::rillwork::Control* bubble, const char* name) {
        auto* label = bubble ? bubble->findChild<wm::rillwork::Label*>(QLatin1String(name)) : nullptr;
        return label ? label->text() : QStringLiteral("<none>");
    }
    // B's chat with A once it holds a channel invitation.
    QString chatOnB() const {
        const QString chat = m_uiB->conversations->oneToOneConversationUri(st_peer);
        if (chat.isEmpty()) return QString();
        const pav::ConversationManager::Messages messages = m_uiB->conversations->messages(chat);
        for (int i = 0; i < messages.size(); ++i)
            if (messages.at(i).type() == pav::MessageType::ChannelInvitation) return chat;
        return QString();
    }
    int subscriptions() {
        int n = 0;
        for (const auto& request : m_web.journal())
            n += request.method == "PUT" && request.path == "/pavchannels/channels/AB12CD/subscriptions/asserted" &&
                 request.body.find(R"("joinMethod":"socialInvitation")") != std::string::npos;
        return n;
    }

    pav::testing::phone::PhoneWebServices m_web;
};

TEST_F(ChannelInvitationBubblesProcessTest, BJoinsAChannelAInvitedItTo) {
    QString chat;
    QString chatB;
    BubbleList* listA = nullptr;
    BubbleList* listB = nullptr;
    const auto received = [&] { return bubbleIn<ChannelInvitationIncomingMessage>(listB); };
    const auto sent = [&] { return bubbleIn<ChannelInvitationOutgoingMessage>(listA); };
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A invites B to the channel with no message",
            [&] {
                listA = m_uiA->open(chat);
                m_uiA->services->pavServices()->channelManager()->sendChannelInvitation({st_peer}, channel, "", "");
            },
            afterUiEvents([&] { return !(chatB = chatOnB()).isEmpty(); }))
        .step(
            "B's bubble shows the invitation; A's shows it sent", [&] { listB = m_uiB->open(chatB); },
            afterUiEvents([&] {
                return received() && received()->root()->property("showJoinButtons").toBool() &&
                       label(sent(), "inviteStatusMessage") == "Invite sent ";
            }))
        .step(
            "B joins",
            [&] {
                ChannelInvitationIncomingMessage* bubble = received();
                EXPECT_EQ(label(bubble, "inviteMessageLabel"), "I would like to invite you to my PAV Channel");
                EXPECT_EQ(bubble->root()->property("showJoinedLabel").toBool(), false);
                EXPECT_EQ(label(sent(), "inviteMessageLabel"), "");
                EXPECT_EQ(pav::test::requestsLogged(m_b.log(), "channelInvitationAccept"), 0);
                bubble->findChild<wm::rillwork::Button*>("joinButton")->click();
            },
            afterUiEvents([&] {
                return received()->root()->property("showJoinedLabel").toBool() &&
                       label(received(), "channelNameLabel") == "AB12CD" &&
                       label(sent(), "inviteStatusMessage") == "Invite accepted ";
            }));
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(pav::test::requestsLogged(m_b.log(), "channelInvitationAccept"), 1);
    EXPECT_EQ(subscriptions(), 1);
    EXPECT_EQ(received()->root()->property("showJoinButtons").toBool(), false);
    EXPECT_EQ(received()->root()->property("showRetryButton").toBool(), false);
    stopUis();
}

TEST_F(ChannelInvitationBubblesProcessTest, ARefusedJoinKeepsTheJoinOfferedAndTheNextJoinJoins) {
    // The service refuses the first subscription, then takes it.
    m_web.reset();
    m_web.route("PUT", "/pavchannels/channels/AB12CD/subscriptions/asserted", 500, "", 1);
    m_web.route("PUT", "/pavchannels/channels/AB12CD/subscriptions/asserted", 200, "{}");
    m_web.route("GET", "/pavchannels/channels/AB12CD", 200, R"({"id":"AB12CD"})");
    QString chat;
    QString chatB;
    BubbleList* listB = nullptr;
    const auto received = [&] { return bubbleIn<ChannelInvitationIncomingMessage>(listB); };
    const auto shows = [&](const char* property) { return received()->root()->property(property).toBool(); };
    const auto join = [&] { received()->findChild<wm::rillwork::Button*>("joinButton")->click(); };
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A invites B to the channel",
            [&] {
                m_uiA->services->pavServices()->channelManager()->sendChannelInvitation({st_peer}, channel, "", "");
            },
            afterUiEvents([&] { return !(chatB = chatOnB()).isEmpty(); }))
        .step(
            "B's bubble offers the join", [&] { listB = m_uiB->open(chatB); },
            afterUiEvents([&] { return received() && shows("showJoinButtons"); }))
        .step("B joins and the service refuses", join,
              [&] { return m_b.logged(R"({"channelSubscribeError":{"channelUri":"pavpim://channel/ex/AB12CD")"); })
        .step(
            "the join is still offered; B joins again",
            [&] {
                EXPECT_TRUE(shows("showJoinButtons"));
                EXPECT_FALSE(shows("showRetryButton"));
                EXPECT_FALSE(shows("showJoinedLabel"));
                join();
            },
            afterUiEvents([&] { return received() && shows("showJoinedLabel"); }));
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(pav::test::requestsLogged(m_b.log(), "channelInvitationAccept"), 2);
    // Each join asked the service once.
    EXPECT_EQ(
        pav::test::occurrences(
            m_b.log(), "PUT " + m_web.url("/pavchannels/channels/AB12CD/subscriptions/asserted") + "]: Constructed"),
        2);
    EXPECT_FALSE(shows("showRetryButton"));
    EXPECT_FALSE(shows("showJoinButtons"));
    stopUis();
}

}  // namespace
}  // namespace pavui
