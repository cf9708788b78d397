// The conversation manager over a pipe that keeps what is sent: every chat request on the wire,
// chats started before the core answers, the lookups of one-to-one chats, read marks, the lazily
// held invitation and call-event lists, the unsent-text states and the conversation list's callbacks.
#include "iface/MapChange.h"
#include "iface/ObservableMapImplFunctorAdapter.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/ConversationManager.h"
#include "pav/LatencyDetector.h"
#include "pav/RandomUtil.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>

#include <functional>

namespace pav {
namespace {

const QString withB = "pavpim://conversation/withb";
const QString userB = "pavpim://user/id/1";
const QString userC = "pavpim://user/id/2";

// The chats the core lists: a one-to-one chat with B (B named last), a conference with C, channel chats.
const char* const conversationList =
    R"({"listChunk":{"type":"conversation","last":true,"elements":[)"
    R"({"conversationUri":"pavpim://conversation/conf","isConference":true,"participants":["pavpim://user/id/2"]},)"
    R"({"conversationUri":"pavpim://conversation/withb","participants":["","pavpim://user/id/1"],)"
    R"("numMessages":"3","lastMessage":"57"},)"
    R"({"conversationUri":"pavpim://conversation/own","isChannel":true,"isChannelOwner":true,"channelUri":"c1"},)"
    R"({"conversationUri":"pavpim://conversation/notmine","isChannel":true,"channelUri":"c1"},)"
    R"({"conversationUri":"pavpim://conversation/other","isChannel":true,"isChannelOwner":true,"channelUri":"c2"},)"
    R"({"conversationUri":"pavpim://conversation/plain","isChannelOwner":true,"channelUri":"c1"}]}})";

class ConversationManagerTest : public ::testing::Test {
protected:
    ~ConversationManagerTest() override { RandomUtil::setSource({}); }

    // The core's list arrived; what was sent so far is taken.
    void listed() {
        m_pipe.deliver(R"({"listAll":{"type":"conversation"}})");
        m_pipe.deliver(conversationList);
        ASSERT_FALSE(m_manager.conversationsLoading());
        m_pipe.takeSent();
    }
    // The URI of each "startChat" or "startConference" among the texts.
    static QStringList startedUris(const QStringList& sent) {
        QStringList uris;
        for (const QString& text : sent) uris << text.section("\"conversationUri\":\"", 1).section('"', 0, 0);
        return uris;
    }

    test::ListPipe m_pipe;
    ConversationManager m_manager{m_pipe.lists};
};

TEST_F(ConversationManagerTest, EveryRequestGoesOnTheWireAsTheCoreReadsIt) {
    listed();
    struct Case {
        const char* what;
        std::function<void()> request;
        QStringList sent;
    };
    const Case cases[] = {
        {"text",
         [&] { m_manager.sendTextMessage({withB}, "Hi \"B\"", false); },
         {R"({"textMessage":{"text":"Hi \"B\"","to":["pavpim://conversation/withb"]}})"}},
        {"text not trimmed, broadcast",
         [&] {
             m_manager.sendTextMessage({userB, userC}, " x ", true);
         },
         {R"({"textMessage":{"text":" x ","broadcast":true,"to":["pavpim://user/id/1","pavpim://user/id/2"]}})"}},
        {"ping", [&] { m_manager.sendPing({userB}); }, {R"({"pingMessage":{"to":["pavpim://user/id/1"]}})"}},
        {"resend",
         [&] { m_manager.resendTextMessage(withB, "12"); },
         {R"({"resendTextMessage":{"conversationUri":"pavpim://conversation/withb","id":"12"}})"}},
        {"typing",
         [&] { m_manager.sendTypingNotification(withB, true); },
         {R"({"typingNotification":{"conversationUri":"pavpim://conversation/withb","typing":true}})"}},
        {"typing stopped",
         [&] { m_manager.sendTypingNotification(withB, false); },
         {R"({"typingNotification":{"conversationUri":"pavpim://conversation/withb","typing":false}})"}},
        {"invite",
         [&] { m_manager.inviteToConference(withB, {userC}); },
         {R"({"inviteToConference":{"conversationUri":"pavpim://conversation/withb","invitees":["pavpim://user/id/2"]}})"}},
        {"accept",
         [&] { m_manager.respondToConferenceInvitation("42", true); },
         {R"({"conferenceInvitationResponse":{"requestId":42,"response":"Accept"}})"}},
        {"deny",
         [&] { m_manager.respondToConferenceInvitation("7", false); },
         {R"({"conferenceInvitationResponse":{"requestId":7,"response":"Deny"}})"}},
        {"an id that is no number", [&] { m_manager.respondToConferenceInvitation("4x", true); }, {}},
        {"an id with blanks", [&] { m_manager.respondToConferenceInvitation(" 5", true); }, {}},
        {"an empty id", [&] { m_manager.respondToConferenceInvitation("", true); }, {}},
        {"an id out of range", [&] { m_manager.respondToConferenceInvitation("99999999999", true); }, {}},
        {"clear all", [&] { m_manager.clearMessageHistory({}); }, {R"({"clearMessageHistory":{}})"}},
        {"clear two",
         [&] {
             m_manager.clearMessageHistory({withB, "pavpim://conversation/conf"});
         },
         {R"({"clearMessageHistory":{"conversationUris":["pavpim://conversation/withb","pavpim://conversation/conf"]}})"}},
        {"subject",
         [&] { m_manager.setSubject(withB, "Lunch"); },
         {R"({"requestListChange":{"type":"conversation","elements":[{"conversationUri":"pavpim://conversation/withb","subject":"Lunch"}]}})"}},
        {"remove",
         [&] { m_manager.removeConversation(withB); },
         {R"({"requestListRemove":{"elements":[{"conversationUri":"pavpim://conversation/withb"}],"type":"conversation"}})"}},
        {"read",
         [&] { EXPECT_TRUE(m_manager.markRead(withB)); },
         {R"({"messageStatus":{"status":"Read","conversationUri":"pavpim://conversation/withb","id":"57","cookie":"pavOwn"}})"}},
    };
    iface::testing::LogCapture log;
    for (const Case& c : cases) {
        c.request();
        EXPECT_EQ(m_pipe.takeSent(), c.sent) << c.what;
    }
    EXPECT_EQ(log.count("conferenceInvitationResponse not sent"), 4);
    EXPECT_FALSE(log.has("Hi \"B\"")) << log.lines.join('\n').toStdString();
}

TEST_F(ConversationManagerTest, ReadMarksGoOncePerNewMarkAndNotWhileTheListLoads) {
    EXPECT_FALSE(m_manager.markRead(withB));
    m_pipe.takeSent();
    listed();
    const QString conf = "pavpim://conversation/conf";
    const bool marks[] = {m_manager.markRead(withB), m_manager.markRead(withB), m_manager.markRead(conf),
                          m_manager.markRead(withB)};
    for (bool answer : marks) EXPECT_TRUE(answer);
    const QStringList sent = m_pipe.takeSent();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_TRUE(sent[1].contains(R"("conversationUri":"pavpim://conversation/conf","id":"0")"))
        << sent[1].toStdString();
    // A new message makes a new mark.
    m_pipe.deliver(R"({"listChange":{"type":"conversation","elements":[)"
                   R"({"conversationUri":"pavpim://conversation/withb","numMessages":"4","lastMessage":"58"}]}})");
    EXPECT_TRUE(m_manager.markRead(withB));
    EXPECT_EQ(
        m_pipe.takeSent(),
        QStringList(
            {R"({"messageStatus":{"status":"Read","conversationUri":"pavpim://conversation/withb","id":"58","cookie":"pavOwn"}})"}));
}

TEST_F(ConversationManagerTest, ChatsStartedBeforeTheCoreAnswersArePendingUntilListed) {
    listed();
    const QString userD = "pavpim://user/id/4";
    const Conversation first = m_manager.startChat(userD);
    const Conversation second = m_manager.startChat(userD);
    QStringList sent = m_pipe.takeSent();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(startedUris(sent), QStringList({first.conversationUri(), second.conversationUri()}));
    EXPECT_NE(first.conversationUri(), second.conversationUri());
    EXPECT_TRUE(sent[0].startsWith(R"({"startChat":{"conversationUri":"pavpim://conversation/)"));
    EXPECT_TRUE(sent[0].endsWith(R"(","invitee":"pavpim://user/id/4"}})"));
    EXPECT_EQ(second.ownerUri(), "Me");
    EXPECT_EQ(second.participants(), QStringList({userD}));
    EXPECT_FALSE(second.isConference());
    // The table keeps the second only, under the contact.
    EXPECT_FALSE(m_manager.isPendingConversation(first.conversationUri()));
    EXPECT_TRUE(m_manager.isPendingConversation(second.conversationUri()));
    EXPECT_EQ(m_manager.conversation(userD), second);
    // Asked again: the pending chat, nothing sent.
    EXPECT_EQ(m_manager.conversationWithContact(userD), second);
    EXPECT_EQ(m_pipe.takeSent(), QStringList());

    // A channel chat and a conference.
    const Conversation channel = m_manager.channelConversationWithContact("pavpim://user/id/5");
    EXPECT_TRUE(channel.isChannel());
    const Conversation conference = m_manager.startConference({userB, userC});
    EXPECT_TRUE(conference.isConference());
    EXPECT_EQ(m_manager.conversation("conference;pavpim://user/id/1;pavpim://user/id/2"), conference);
    sent = m_pipe.takeSent();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[0].startsWith(R"({"startChannelChat":{"conversationUri":")")) << sent[0].toStdString();
    EXPECT_EQ(sent[1], R"({"startConference":{"conversationUri":")" + conference.conversationUri() +
                           R"(","invitees":["pavpim://user/id/1","pavpim://user/id/2"]}})");

    // The core lists the second chat (its list add, in its own words): no longer pending.
    m_pipe.deliver(R"({"listAdd":{"type":"conversation","elements":[{"conversationUri":")" + second.conversationUri() +
                   R"(","participants":["pavpim://user/id/4"]}]}})");
    EXPECT_FALSE(m_manager.isPendingConversation(second.conversationUri()));
    EXPECT_TRUE(m_manager.isPendingConversation(conference.conversationUri()));
    EXPECT_EQ(m_manager.conversationWithContact(userD).conversationUri(), second.conversationUri());
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
}

TEST_F(ConversationManagerTest, OneToOneChatsAreFoundByContactAndConferencesPassedOver) {
    listed();
    // B is the second participant of the listed chat.
    EXPECT_EQ(m_manager.oneToOneConversationUri(userB), withB);
    EXPECT_EQ(m_manager.conversationWithContact(userB).conversationUri(), withB);
    EXPECT_EQ(m_manager.conversationUriWithContact(userB)->get(), withB);
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
    // C is only in a conference: a new chat.
    EXPECT_EQ(m_manager.oneToOneConversationUri(userC), QString());
    const Conversation started = m_manager.conversationWithContact(userC);
    EXPECT_EQ(startedUris(m_pipe.takeSent()), QStringList({started.conversationUri()}));

    // The observable URI follows the list.
    const auto uri = m_manager.conversationUriWithContact(userC);
    EXPECT_EQ(uri->get(), QString());
    m_pipe.deliver(R"({"listAdd":{"type":"conversation","elements":[)"
                   R"({"conversationUri":"pavpim://conversation/withc","participants":["pavpim://user/id/2"]}]}})");
    EXPECT_EQ(uri->get(), "pavpim://conversation/withc");
}

TEST_F(ConversationManagerTest, NewUrisAvoidListedAndPendingChats) {
    listed();
    // Eight draws per URI, each letter 'a' + draw % 25: "withb" is not eight letters, so list one
    // that is, then start a chat on the next URI.
    m_pipe.deliver(
        R"({"listAdd":{"type":"conversation","elements":[{"conversationUri":"pavpim://conversation/aaaaaaaa"}]}})");
    QList<quint64> draws;
    for (int i = 0; i < 8; ++i) draws << 0;   // aaaaaaaa: listed
    for (int i = 0; i < 8; ++i) draws << 1;   // bbbbbbbb: free
    for (int i = 0; i < 8; ++i) draws << 0;   // aaaaaaaa again
    for (int i = 0; i < 8; ++i) draws << 1;   // bbbbbbbb: now pending
    for (int i = 0; i < 8; ++i) draws << 26;  // bbbbbbbb: the letters wrap at y
    for (int i = 0; i < 8; ++i) draws << 24;  // yyyyyyyy: free
    RandomUtil::setSource([&draws] { return draws.isEmpty() ? 2 : draws.takeFirst(); });
    EXPECT_EQ(m_manager.startChat(userC).conversationUri(), "pavpim://conversation/bbbbbbbb");
    EXPECT_EQ(m_manager.startChat("pavpim://user/id/9").conversationUri(), "pavpim://conversation/yyyyyyyy");
}

TEST_F(ConversationManagerTest, AnAddedIndexPastTheEndIsLoggedAndChangesNothing) {
    listed();
    const Conversation started = m_manager.startChat(userC);
    iface::testing::LogCapture log;
    for (int index : {6, 7, -1}) m_manager.conversationAdded(index);
    EXPECT_EQ(log.count("conversationAdded called. Index 6 out of range"), 1);
    EXPECT_EQ(log.count("conversationAdded called. Index 7 out of range"), 1);
    EXPECT_EQ(log.count("conversationAdded called. Index -1 out of range"), 1);
    EXPECT_TRUE(m_manager.isPendingConversation(started.conversationUri()));
    // An added conversation without a URI is logged after the pending table was searched.
    m_pipe.deliver(R"({"listAdd":{"type":"conversation","elements":[{"subject":"x"}]}})");
    EXPECT_EQ(log.count("conversationAdded called, given conversation with invalid ID"), 1);
    EXPECT_TRUE(m_manager.isPendingConversation(started.conversationUri()));
}

TEST_F(ConversationManagerTest, PresenceIsUnknownWhileTheListLoads) {
    EXPECT_EQ(m_manager.conversationPresence(""), 2);
    EXPECT_EQ(m_manager.conversationPresence(withB), 2);
    EXPECT_EQ(m_manager.conversation(withB), Conversation());
    listed();
    EXPECT_EQ(m_manager.conversationPresence(""), 1);
    EXPECT_EQ(m_manager.conversationPresence(withB), 0);
    EXPECT_EQ(m_manager.conversationPresence("pavpim://conversation/none"), 1);
    EXPECT_EQ(m_manager.conversation(withB).lastMessage(), 57);
    // After a resynchronisation it loads again.
    m_pipe.resynch();
    EXPECT_TRUE(m_manager.conversationsLoading());
    EXPECT_EQ(m_manager.conversationPresence(withB), 2);
}

TEST_F(ConversationManagerTest, OwnedChannelChatsOfOneChannel) {
    listed();
    const ConversationManager::Conversations owned = m_manager.ownedChannelConversations("c1");
    ASSERT_EQ(owned.size(), 1);
    EXPECT_EQ(owned.at(0).conversationUri(), "pavpim://conversation/own");
    EXPECT_EQ(m_manager.ownedChannelConversations("C1").size(), 0);
    // The core makes the user owner of the other chat of c1: it joins, in list order.
    m_pipe.deliver(R"({"listChange":{"type":"conversation","elements":[)"
                   R"({"conversationUri":"pavpim://conversation/notmine","isChannelOwner":true}]}})");
    ASSERT_EQ(owned.size(), 2);
    EXPECT_EQ(owned.at(1).conversationUri(), "pavpim://conversation/notmine");
}

TEST_F(ConversationManagerTest, InvitationAndCallEventListsLiveWhileHeld) {
    listed();
    auto invitations = m_manager.conferenceInvitations();
    EXPECT_EQ(m_manager.conferenceInvitations(), invitations);
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestListAll":{"type":"conferenceInvitation"}})"}));
    m_pipe.deliver(R"({"listAll":{"type":"conferenceInvitation"}})");
    m_pipe.deliver(R"({"listChunk":{"type":"conferenceInvitation","last":true,"elements":[)"
                   R"({"id":"3","conferenceUri":"pavpim://conversation/conf","status":"Pending"}]}})");
    EXPECT_EQ(m_manager.conferenceInvitation("3").status(), "Pending");
    EXPECT_EQ(m_manager.conferenceInvitation("4"), ConferenceInvitation());
    invitations.reset();
    // Looked up outside any computation, the list stays with the manager and follows the core.
    EXPECT_EQ(m_manager.conferenceInvitation("3").status(), "Pending");
    m_pipe.deliver(R"({"listChange":{"type":"conferenceInvitation","elements":[{"id":"3","status":"Accepted"}]}})");
    EXPECT_EQ(m_manager.conferenceInvitation("3").status(), "Accepted");
    EXPECT_EQ(m_pipe.takeSent(), QStringList());

    EXPECT_EQ(m_manager.callEvent(""), CallEvent());
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
    auto events = m_manager.callEvents();
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestListAll":{"type":"callEvent"}})"}));
}

// A look-up nothing else holds: its list is asked for once, and later look-ups answer from it.
TEST_F(ConversationManagerTest, ALookUpOutsideAnyComputationIsAnsweredLater) {
    iface::testing::turnLoop();
    m_pipe.takeSent();
    EXPECT_EQ(m_manager.callEvent("7"), CallEvent());
    iface::testing::turnLoop();
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestListAll":{"type":"callEvent"}})"}));
    m_pipe.deliver(R"({"listAll":{"type":"callEvent"}})");
    m_pipe.deliver(R"({"listChunk":{"type":"callEvent","last":true,"elements":[{"id":"7"}]}})");
    EXPECT_EQ(m_manager.callEvent("7").id(), "7");
    iface::testing::turnLoop();
    EXPECT_EQ(m_pipe.takeSent(), QStringList()) << "asked once";
}

TEST_F(ConversationManagerTest, StatesTellOnChangeAndGoWithTheirConversation) {
    listed();
    QStringList told;
    iface::ObservableMapImplFunctorAdapter watch([&](const iface::MapChange& change) {
        if (const QList<QString>* keys = change.keys<QString>()) told << *keys;
    });
    watch.startListening(m_manager.conversationStates().data());
    m_manager.setConversationState(withB, ConversationState());
    m_manager.setConversationState("pavpim://conversation/conf", ConversationState("draft"));
    m_manager.setConversationState("pavpim://conversation/conf", ConversationState("draft"));
    m_manager.setConversationState(withB, ConversationState("hello"));
    EXPECT_EQ(told, QStringList({"pavpim://conversation/conf", withB}));
    EXPECT_EQ(m_manager.conversationState(withB).unsentText(), "hello");

    // A whole new list does not prune; a removal by the core does.
    m_pipe.deliver(R"({"listAll":{"type":"conversation"}})");
    m_pipe.deliver(
        R"({"listChunk":{"type":"conversation","last":true,"elements":[)"
        R"({"conversationUri":"pavpim://conversation/conf"},{"conversationUri":"pavpim://conversation/own"}]}})");
    EXPECT_EQ(m_manager.conversationState(withB).unsentText(), "hello");
    told.clear();
    m_pipe.deliver(
        R"({"listRemove":{"type":"conversation","elements":[{"conversationUri":"pavpim://conversation/own"}]}})");
    EXPECT_EQ(told, QStringList({withB}));
    EXPECT_EQ(m_manager.conversationState(withB), ConversationState());
    EXPECT_EQ(m_manager.conversationState("pavpim://conversation/conf").unsentText(), "draft");
}

// A text the core could not keep comes back to its chat's unsent text, before what the user typed
// since, with why; the state tells its observers.
TEST_F(ConversationManagerTest, ATextTheCoreDidNotKeepComesBackToItsChat) {
    listed();
    QStringList told;
    iface::ObservableMapImplFunctorAdapter watch([&](const iface::MapChange& change) {
        if (const QList<QString>* keys = change.keys<QString>()) told << *keys;
    });
    watch.startListening(m_manager.conversationStates().data());
    m_pipe.deliver(R"({"textMessageError":{"conversationUri":"pavpim://conversation/withb","text":"first",)"
                   R"("error":"StorageFull"}})");
    EXPECT_EQ(told, QStringList({withB}));
    EXPECT_EQ(m_manager.conversationState(withB).unsentText(), "first");
    EXPECT_EQ(m_manager.conversationState(withB).notSent(), "StorageFull");
    ConversationState typed = m_manager.conversationState(withB);
    typed.setUnsentText("typed since");
    typed.setNotSent(QString());
    m_manager.setConversationState(withB, typed);
    m_pipe.deliver(R"({"textMessageError":{"conversationUri":"pavpim://conversation/withb","text":"second",)"
                   R"("error":"StorageError"}})");
    EXPECT_EQ(m_manager.conversationState(withB).unsentText(), "second\ntyped since");
    EXPECT_EQ(m_manager.conversationState(withB).notSent(), "StorageError");
    EXPECT_TRUE(m_pipe.takeSent().isEmpty());
}

// A Ping the core could not keep gives no words back: what the user typed stays as it was, and the
// state says it was a Ping, unless a text refused before it is still to be told.
TEST_F(ConversationManagerTest, APingTheCoreDidNotKeepLeavesTheTypedTextAndSaysItWasAPing) {
    listed();
    ConversationState typed("typed");
    m_manager.setConversationState(withB, typed);
    const QString refusedPing = R"({"textMessageError":{"conversationUri":"pavpim://conversation/withb","text":"",)"
                                R"("ping":true,"error":"StorageFull"}})";
    m_pipe.deliver(refusedPing);
    ConversationState state = m_manager.conversationState(withB);
    EXPECT_EQ(state.unsentText(), "typed");
    EXPECT_EQ(state.notSent(), "StorageFull");
    EXPECT_TRUE(state.notSentPing());

    // A text refused after it is what the page tells: its words come back.
    m_pipe.deliver(R"({"textMessageError":{"conversationUri":"pavpim://conversation/withb","text":"hello",)"
                   R"("error":"StorageError"}})");
    state = m_manager.conversationState(withB);
    EXPECT_EQ(state.unsentText(), "hello\ntyped");
    EXPECT_FALSE(state.notSentPing());
    // And so it stays when a Ping is refused before the page told it.
    m_pipe.deliver(refusedPing);
    EXPECT_FALSE(m_manager.conversationState(withB).notSentPing());
    EXPECT_EQ(m_manager.conversationState(withB).unsentText(), "hello\ntyped");
}

TEST_F(ConversationManagerTest, TheTextMessageWatchEndsWithTheNextChangeOfTheList) {
    listed();
    LatencyDetector::setTestOverrides(nullptr, 1);
    iface::testing::LogCapture log;
    m_manager.sendTextMessage({withB}, "x", false);
    // An added conversation does not end it.
    m_pipe.deliver(R"({"listAdd":{"type":"conversation","elements":[{"conversationUri":"pavpim://conversation/n"}]}})");
    QElapsedTimer waited;
    waited.start();
    while (!log.has("pavcore not responding to operation: textMessage") && waited.elapsed() < 5000)
        iface::testing::turnLoop();
    m_pipe.deliver(R"({"listChange":{"type":"conversation","elements":[)"
                   R"({"conversationUri":"pavpim://conversation/withb","numMessages":"4","lastMessage":"58"}]}})");
    LatencyDetector::clearTestOverrides();
    EXPECT_EQ(log.count("operation: textMessage completed after"), 1);
}

}  // namespace
}  // namespace pav
