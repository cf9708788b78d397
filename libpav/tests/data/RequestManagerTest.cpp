// The contact invitation manager over a multiplexer whose pipe keeps what is sent: the list asked for
// on first use and again once every view went, the received and sent views, the records' JSON, and
// the requests' exact texts.
#include "iface/ObservableTracker.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/JsonText.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/RequestManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace pav {
namespace {

const QString requestAll = R"({"requestListAll":{"type":"pendingContact"}})";
const char* const listed =
    R"({"listChunk":{"type":"pendingContact","elements":[)"
    R"({"id":"1","incoming":true,"status":"New","userUri":"pavpim://user/pin/2a3b4c5d","timestamp":"17"},)"
    R"({"id":"2","incoming":true,"status":"Accepted","userUri":"pavpim://user/pin/2a3b4c5e"},)"
    R"({"id":"3","incoming":false,"status":"New","userUri":"pavpim://pin/2a3b4c5f"},)"
    R"({"id":"4","incoming":true,"status":"Rejected","userUri":"pavpim://user/pin/2a3b4c60"}],"last":true}})";

QStringList ids(const RequestManager::PendingContacts& list) {
    QStringList out;
    for (int i = 0; i < list->size(); ++i) out << list->at(i).id().section('/', -1);
    return out;
}

class RequestManagerTest : public ::testing::Test {
protected:
    test::ListPipe m_pipe;
    RequestManager m_manager{m_pipe.lists};
};

TEST_F(RequestManagerTest, TheViewsSplitTheListAndFollowIt) {
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
    const RequestManager::PendingContacts received = m_manager.pendingContacts(RequestManager::Received);
    const RequestManager::PendingContacts sent = m_manager.pendingContacts(RequestManager::Sent);
    const RequestManager::PendingContacts all = m_manager.pendingContacts(RequestManager::All);
    const RequestManager::PendingContacts other = m_manager.pendingContacts(7);
    EXPECT_EQ(m_pipe.takeSent(), QStringList({requestAll}));
    EXPECT_TRUE(m_manager.isLoading());
    m_pipe.deliver(R"({"listAll":{"type":"pendingContact"}})");
    m_pipe.deliver(listed);
    iface::testing::turnLoop();
    EXPECT_FALSE(m_manager.isLoading());
    EXPECT_EQ(ids(all), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(ids(received), QStringList({"1", "4"}));
    EXPECT_EQ(ids(sent), QStringList({"2", "3"}));
    EXPECT_EQ(ids(other), QStringList({"2", "3"}));
    EXPECT_EQ(m_manager.pendingContact("pavpim://invitationid/1").timestamp(), 17u);
    const PendingContact none = m_manager.pendingContact("pavpim://invitationid/9");
    EXPECT_EQ(none, PendingContact());
    EXPECT_TRUE(none.incoming());
    EXPECT_EQ(none.status(), PendingContactStatus::New);

    m_pipe.deliver(R"({"listChange":{"type":"pendingContact","elements":[{"id":"1","status":"Accepted"}]}})");
    iface::testing::turnLoop();
    EXPECT_EQ(ids(received), QStringList({"4"}));
    EXPECT_EQ(ids(sent), QStringList({"1", "2", "3"}));
}

TEST_F(RequestManagerTest, EveryViewReleasedTheListIsAskedForAgain) {
    RequestManager::PendingContacts view = m_manager.pendingContacts(RequestManager::Received);
    EXPECT_EQ(m_manager.pendingContacts(RequestManager::Sent)->size(), 0);
    EXPECT_EQ(m_pipe.takeSent(), QStringList({requestAll}));
    view = RequestManager::PendingContacts();
    QSharedPointer<iface::ReadSet> reads =
        iface::ObservableTracker::track([&] { m_manager.pendingContact("pavpim://invitationid/1"); });
    EXPECT_EQ(m_pipe.takeSent(), QStringList({requestAll}));
    EXPECT_EQ(reads->size(), 1);
}

TEST_F(RequestManagerTest, ARecordReadsTheMembersPresent) {
    const struct {
        const char* element;
        std::function<void(const PendingContact&)> check;
    } cases[] = {
        {R"({"id":"12","greeting":"Hi","securityQuestion":"Dog?","read":true,"incoming":false})",
         [](const PendingContact& p) {
             EXPECT_EQ(p, PendingContact("pavpim://invitationid/12", "pavpim://user/pin/aa", "Hi",
                                         PendingContactStatus::BadPassword, "Dog?", false, 5, true));
         }},
        {R"({"status":"Ne"})",
         [](const PendingContact& p) { EXPECT_EQ(p.status(), PendingContactStatus::BadPassword); }},
        {R"({"status":"Pending"})", [](const PendingContact& p) { EXPECT_EQ(p.status(), PendingContactStatus::New); }},
        {R"({"status":"Rejected"})",
         [](const PendingContact& p) { EXPECT_EQ(p.status(), PendingContactStatus::Rejected); }},
        {R"({"timestamp":"x1"})", [](const PendingContact& p) { EXPECT_EQ(p.timestamp(), 0u); }},
        {R"({"timestamp":"18446744073709551615"})",
         [](const PendingContact& p) { EXPECT_EQ(p.timestamp(), 18446744073709551615u); }},
    };
    for (const auto& c : cases) {
        PendingContact record("", "pavpim://user/pin/aa", "", PendingContactStatus::BadPassword, "", true, 5, false);
        const test::JsonText text(c.element);
        record.readJson(text.element());
        c.check(record);
    }
    EXPECT_EQ(PendingContact::statusFromString("Accepted", PendingContactStatus::New), PendingContactStatus::Accepted);
    EXPECT_EQ(PendingContact::statusFromString("accepted", PendingContactStatus::Rejected),
              PendingContactStatus::Rejected);
}

TEST_F(RequestManagerTest, EachRequestGoesOutWithTheMembersItNeeds) {
    using P = InvitationProperties;
    const struct {
        std::function<void(RequestManager&)> send;
        QString json;
    } cases[] = {
        {[](RequestManager& m) { m.sendContactInvitation(P(0, "2A3B4C5D", "Hi", "Q?", "A", "Nick", 3)); },
         R"({"contactInvitation":{"userUri":"pavpim://pin/2a3b4c5d","greeting":"Hi","pin":"2A3B4C5D",)"
         R"("securityQuestion":"Q?","securityAnswer":"A","nickname":"Nick","categoryId":3}})"},
        {[](RequestManager& m) { m.sendContactInvitation(P(0, "2a3b4c5d", "", "", "A", "", -1)); },
         R"({"contactInvitation":{"userUri":"pavpim://pin/2a3b4c5d","greeting":"","pin":"2a3b4c5d"}})"},
        {[](RequestManager& m) { m.sendContactInvitation(P(0, "2a3b4c5d", "", "Q?", "", "", 0)); },
         R"({"contactInvitation":{"userUri":"pavpim://pin/2a3b4c5d","greeting":"","pin":"2a3b4c5d","categoryId":0}})"},
        {[](RequestManager& m) { m.inviteUsingEcoID(P(1, "eco9", "Hello", "Q?", "A", "", -1)); },
         R"({"contactInvitation":{"nickname":"","greeting":"Hello","ecoId":"eco9"}})"},
        {[](RequestManager& m) { m.inviteUsingEcoID(P(1, "eco9", "", "", "", "N", 2)); },
         R"({"contactInvitation":{"nickname":"N","greeting":"","ecoId":"eco9","categoryId":2}})"},
        {[](RequestManager& m) {
             m.sendEmailInvitation({4, "me@a.b", "you@c.d", "S", "G", "Q?", "A", -1});
         },
         R"({"contactEmailInvitation":{"accountId":4,"localAddress":"me@a.b","remoteAddress":"you@c.d",)"
         R"("subject":"S","greeting":"G","securityQuestion":"Q?","securityAnswer":"A"}})"},
        {[](RequestManager& m) {
             m.sendEmailInvitation({4, "me@a.b", "you@c.d", "S", "G", "", "A", 5});
         },
         R"({"contactEmailInvitation":{"accountId":4,"localAddress":"me@a.b","remoteAddress":"you@c.d",)"
         R"("subject":"S","greeting":"G","categoryId":5}})"},
        {[](RequestManager& m) {
             m.acceptInvitation({"pavpim://invitationid/12", -1, ""});
         },
         R"({"contactInvitationAccept":{"id":"12"}})"},
        {[](RequestManager& m) {
             m.acceptInvitation({"pavpim://invitationid/12", 2, "Rex"});
         },
         R"({"contactInvitationAccept":{"id":"12","securityAnswer":"Rex","categoryId":2}})"},
        {[](RequestManager& m) {
             m.acceptInvitation({"12", -1, ""});
         },
         R"({"contactInvitationAccept":{"id":"-1"}})"},
        {[](RequestManager& m) {
             m.deleteInvitation({"pavpim://invitationid/12", true, false});
         },
         R"({"contactInvitationDelete":{"id":"12","ignore":true,"sendResponse":false}})"},
        {[](RequestManager& m) {
             m.deleteInvitation({"pavpim://user/id/1", false, true});
         },
         R"({"contactInvitationDelete":{"id":"-1","ignore":false,"sendResponse":true}})"},
        {[](RequestManager& m) { m.markRead("pavpim://invitationid/12"); },
         R"({"requestListChange":{"type":"pendingContact","elements":[{"id":"12","read":true}],"cookie":"pavOwn"}})"},
        {[](RequestManager& m) { m.markRead(""); },
         R"({"requestListChange":{"type":"pendingContact","elements":[{"id":"-1","read":true}],"cookie":"pavOwn"}})"},
    };
    iface::testing::LogCapture log;
    for (const auto& c : cases) {
        c.send(m_manager);
        EXPECT_EQ(m_pipe.takeSent(), QStringList({c.json}));
    }
    // Names only: no answer, greeting or address reaches the log.
    EXPECT_TRUE(log.has("inviteUsingEcoID"));
    for (const char* secret : {"Rex", "you@c.d", "Hello", "eco9", "2A3B4C5D"}) EXPECT_FALSE(log.has(secret)) << secret;
}

}  // namespace
}  // namespace pav
