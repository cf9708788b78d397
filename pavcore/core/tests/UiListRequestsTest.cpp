// The list requests over the seeded store: who gets the answer, with which id and cookie, what a
// bad element costs, and that a failed request leaves nothing in the store and sends nothing.
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/tests/UiFixture.h"
#include "platform/slog/SlogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav::test {
namespace {

class UiListRequestsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        core::UiVazozizur::Links links;
        links.processContactListRequests = [this] { m_sent.push_back("processContactListRequests"); };
        m_ui->setLinks(std::move(links));
    }
    std::vector<std::string> ask(std::string const& client, std::string const& text) {
        m_sent.clear();
        m_ui->receive(client, text);
        return m_sent;
    }
};

TEST_F(UiListRequestsTest, listAllAnswersTheRequesterWithIdNeverCookie) {
    EXPECT_EQ((std::vector<std::string>{
                  "c1|{\"listAll\":{\"type\":\"category\",\"id\":\"5\"}}",
                  "c1|{\"listChunk\":{\"type\":\"category\",\"id\":\"5\",\"elements\":[{\"id\":1,\"name\":\"General\","
                  "\"canDelete\":false}],\"last\":true}}"}),
              ask("c1", "{\"requestListAll\":{\"type\":\"category\",\"id\":\"5\",\"cookie\":\"k\"}}"));
    // Without the category's id there is nothing to list.
    EXPECT_TRUE(ask("c1", "{\"requestListAll\":{\"type\":\"categoryContents\"}}").empty());
    long long const user = addUser("'r1'", {"2A000001"});
    addContact(user);
    auto const contents = ask("c2", "{\"requestListAll\":{\"type\":\"categoryContents\",\"id\":\"1\"}}");
    ASSERT_EQ(2u, contents.size());
    EXPECT_NE(std::string::npos, contents[1].find("pavpim://user/id/" + std::to_string(user))) << contents[1];
    EXPECT_EQ(0u, contents[1].find("c2|"));
}

// Every list type of requestListAll that the store serves answers with a header and a final chunk,
// even when empty; the "message" list needs its conversation.
TEST_F(UiListRequestsTest, everyStoreListTypeAnswers) {
    char const* const types[] = {"category",
                                 "ignore",
                                 "status",
                                 "recentUpdate",
                                 "pendingContact",
                                 "conversation",
                                 "fileTransfer",
                                 "picture",
                                 "location",
                                 "contact",
                                 "tpaDownloadInvitation",
                                 "tpa",
                                 "profileBoxItem",
                                 "conferenceInvitation",
                                 "platformDisabledUsers",
                                 "platformIgnoredUsers",
                                 "pinToUser",
                                 "localChannel",
                                 "pendingPost",
                                 "callEvent",
                                 "channelInvitation",
                                 "user",
                                 "tpaJoinInvitation"};
    for (char const* type : types) {
        SCOPED_TRACE(type);
        auto const sent = ask("c1", std::string("{\"requestListAll\":{\"type\":\"") + type + "\"}}");
        ASSERT_LE(2u, sent.size());
        EXPECT_EQ(std::string("c1|{\"listAll\":{\"type\":\"") + type + "\"}}", sent.front());
        EXPECT_NE(std::string::npos, sent.back().find("\"last\":true")) << sent.back();
    }
    EXPECT_TRUE(ask("c1", "{\"requestListAll\":{\"type\":\"message\"}}").empty());
    m_log.clear();
    EXPECT_TRUE(ask("c1", "{\"requestListAll\":{\"type\":\"users\"}}").empty());
    EXPECT_TRUE(m_log.contains("pav::core::UiVazozizur: Ignoring requestListAll for unknown type=\"users\""));
}

// The users are the contacts' users; the core keeps no join invitations of other applications.
TEST_F(UiListRequestsTest, theUsersAreTheContactsAndTheJoinInvitationsNone) {
    addContact(addUser("'rc'", {"2A000003"}));
    addUser("'rn'", {"2A000004"});
    auto const users = ask("c1", "{\"requestListAll\":{\"type\":\"user\"}}");
    ASSERT_EQ(2u, users.size());
    EXPECT_NE(std::string::npos, users[1].find("2a000003")) << users[1];
    EXPECT_EQ(std::string::npos, users[1].find("2a000004")) << users[1];
    EXPECT_EQ(
        (std::vector<std::string>{"c1|{\"listAll\":{\"type\":\"tpaJoinInvitation\"}}",
                                  "c1|{\"listChunk\":{\"type\":\"tpaJoinInvitation\",\"elements\":[],\"last\":true}}"}),
        ask("c1", "{\"requestListAll\":{\"type\":\"tpaJoinInvitation\"}}"));
}

TEST_F(UiListRequestsTest, elementsEchoTheCookieAndDropWhatFails) {
    long long const a = addUser("'ra'", {"2A000001"});
    long long const b = addUser("'rb'", {"2A000002"});
    std::string const request =
        "{\"requestListElements\":{\"type\":\"user\",\"id\":\"i\",\"cookie\":\"k\",\"elements\":["
        "{\"uri\":\"pavpim://user/id/" +
        std::to_string(a) + "\"},{\"uri\":\"pavpim://user/id/999\"},{\"uri\":\"pavpim://user/id/" + std::to_string(b) +
        "\"},7]}}";
    auto const sent = ask("c1", request);
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ("c1|{\"listElements\":{\"type\":\"user\",\"id\":\"i\",\"cookie\":\"k\"}}", sent[0]);
    EXPECT_NE(std::string::npos, sent[1].find("pavpim://user/id/" + std::to_string(a)));
    EXPECT_NE(std::string::npos, sent[1].find("pavpim://user/id/" + std::to_string(b)));
    EXPECT_EQ(std::string::npos, sent[1].find("user/id/999"));
    // Where the failed elements are and their sizes, not what the request holds.
    EXPECT_TRUE(m_log.contains("Object not found; ignoring element=1 size=30"));
    EXPECT_TRUE(m_log.contains("Failed to interpret JSON array element as Object; reason: "));
    EXPECT_TRUE(m_log.contains("; ignoring element=3 size=1 of 4"));
}

TEST_F(UiListRequestsTest, addBroadcastsWhatWasCreatedThenWorksOffContactListRequests) {
    auto const sent = ask("c1",
                          "{\"requestListAdd\":{\"type\":\"category\",\"id\":\"x\",\"cookie\":\"k\",\"elements\":"
                          "[{\"id\":7,\"name\":\"Work\"},{\"id\":1,\"name\":\"Clash\"},{\"name\":\"NoId\"}]}}");
    EXPECT_EQ((std::vector<std::string>{"processContactListRequests",
                                        "|{\"listAdd\":{\"type\":\"category\",\"id\":\"x\",\"elements\":[{\"id\":7,"
                                        "\"name\":\"Work\",\"canDelete\":true}]}}"}),
              sent);
    EXPECT_EQ(2, count("Categories"));
    EXPECT_TRUE(m_log.contains("Ignoring error retrieving list element: "));
}

// A name or status longer than the store keeps is kept cut, and the client that gave it hears how
// many characters of it were kept (a character, not a byte: "é" is one); one within the bound is
// kept whole without a word.
TEST_F(UiListRequestsTest, aTextTheStoreCutsIsToldToItsClient) {
    std::string const accented = "\xC3\xA9";
    std::string name;
    for (int i = 0; i < 64; ++i) name += accented;
    struct Case {
        std::string request;
        char const* told;
    } const cases[] = {
        {"{\"requestListAdd\":{\"type\":\"category\",\"cookie\":\"k\",\"elements\":[{\"id\":7,\"name\":\"" + name +
             "\"}]}}",
         nullptr},
        {"{\"requestListAdd\":{\"type\":\"category\",\"cookie\":\"k\",\"elements\":[{\"id\":8,\"name\":\"" + name +
             "x\"}]}}",
         "c1|{\"requestCut\":{\"request\":\"requestListAdd\",\"type\":\"category\",\"kept\":[64],\"cookie\":\"k\"}}"},
        {"{\"requestListAdd\":{\"type\":\"status\",\"elements\":[{\"status\":\"" + std::string(300, 's') +
             "\",\"showBusy\":false}]}}",
         "c1|{\"requestCut\":{\"request\":\"requestListAdd\",\"type\":\"status\",\"kept\":[256]}}"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.request);
        std::vector<std::string> cuts;
        for (std::string const& sent : ask("c1", c.request))
            if (sent.find("requestCut") != std::string::npos) cuts.push_back(sent);
        EXPECT_EQ(c.told ? std::vector<std::string>{c.told} : std::vector<std::string>(), cuts);
    }
    EXPECT_EQ(name, text("select Name from Categories where CategoryId = 8"));
}

TEST_F(UiListRequestsTest, changeSendsOnlyWhatChangedAndKeepsTheInviteFlag) {
    long long const user = addUser("'r1'", {"2A000001"});
    long long const invitation = addInvitation(user, "2A000001", 1);
    exec("update Invitations set IsRead = 0 where InvitationId = " + std::to_string(invitation));
    data::Profile::EventFlags flags;
    flags.hasNewInvite = true;
    m_profile->updateEventFlags(flags);
    std::string const element = "{\"id\":\"" + std::to_string(invitation) + "\",\"read\":true}";
    auto const sent = ask("c1", "{\"requestListChange\":{\"type\":\"pendingContact\",\"elements\":[" + element + "]}}");
    EXPECT_EQ(
        (std::vector<std::string>{
            "|{\"listChange\":{\"type\":\"pendingContact\",\"elements\":[" + element + "]}}",
            "|{\"listChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"hasNewInvite\",\"value\":false}]}}"}),
        sent);
    // The flag already matches: only the list change.
    EXPECT_EQ(1u,
              ask("c1", "{\"requestListChange\":{\"type\":\"pendingContact\",\"elements\":[" + element + "]}}").size());
}

// A request that fails after a change rolls the change back and answers nothing.
TEST_F(UiListRequestsTest, failedRequestLeavesNothingAndSendsNothing) {
    exec("update Profile set KeepChatHistory = 1");
    EXPECT_TRUE(ask("c1",
                    "{\"requestListChange\":{\"type\":\"global\",\"elements\":["
                    "{\"name\":\"keepChatHistory\",\"value\":false},{\"name\":\"hasNewMessage\",\"value\":1}]}}")
                    .empty());
    EXPECT_TRUE(m_log.contains("Error parsing JSON message: "));
    EXPECT_EQ(1, number("select KeepChatHistory from Profile"));
    // The next request of either client is served.
    EXPECT_EQ(1u, ask("c2",
                      "{\"requestListChange\":{\"type\":\"global\",\"elements\":["
                      "{\"name\":\"keepChatHistory\",\"value\":false}]}}")
                      .size());
    EXPECT_EQ(0, number("select KeepChatHistory from Profile"));
}

}  // namespace
}  // namespace pav::test
