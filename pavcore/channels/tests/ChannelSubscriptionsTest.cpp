// Subscribing, unsubscribing, refreshing and the owner profile against the web services' stand-in.
#include "pavcore/channels/tests/ChannelOpsFixture.h"

#include "pavcore/core/data/ChannelOwnerProfile.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

namespace pav::test {
namespace {

using orv::json::parser::Value;

class ChannelSubscriptionsTest : public ChannelOpsFixture {
protected:
    void subscribe(std::string const& id, std::string const& reason = "barcode") {
        m_channels->subscribe("ui", Value(R"({"channelUri":"pavpim://channel/ex/)" + id + R"(","reason":")" + reason +
                                          R"(","cookie":"k1"})"));
    }
    void unsubscribe(std::string const& id) {
        m_channels->unsubscribe("ui", Value(R"({"channelUri":"pavpim://channel/ex/)" + id + R"(","cookie":"k2"})"));
    }
    std::string error(char const* message, std::string const& id, char const* cookie, char const* name) {
        return std::string(R"({")") + message + R"(":{"channelUri":"pavpim://channel/ex/)" + id + R"(","cookie":")" +
               cookie + R"(","error":")" + name + R"("}})";
    }
};

TEST_F(ChannelSubscriptionsTest, SubscribePutsThenFetchesDetailsHoldingTheListChanging) {
    serve("PUT", "/pavchannels/channels/C1/subscriptions/asserted", 200, "", 300);
    serve("GET", "/pavchannels/channels/C1", 200, document("C1", "One"), 300);
    subscribe("C1");
    EXPECT_TRUE(m_channels->channelListChanging());
    subscribe("C2");  // refused while the PUT is out
    EXPECT_TRUE(sent(error("channelSubscribeError", "C2", "k1", "ChannelListChanging")));
    // One run of the loop throughout: the details GET starts inside the PUT's completion.
    pav::testing::Script script;
    script.waitFor("subscribed", [&] { return rows().size() == 1; })
        .step("while the details GET is out",
              [&] {
                  EXPECT_TRUE(m_channels->channelListChanging());
                  unsubscribe("C1");
                  EXPECT_TRUE(sent(error("channelUnsubscribeError", "C1", "k2", "ChannelListChanging")));
              })
        .waitFor("details", [&] { return !m_channels->channelListChanging(); });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_EQ(std::vector<std::string>{"C1:0:-:s:One"}, rows());

    auto journal = served();
    ASSERT_EQ(2u, journal.size());
    EXPECT_EQ("PUT", journal[0].method);
    EXPECT_EQ(R"({"devices":[{"pin":"0a0b0c0d"}],"joinMethod":"barcode"})", journal[0].body);
    EXPECT_EQ("GET", journal[1].method);
    EXPECT_EQ("/pavchannels/channels/C1", journal[1].path);
    EXPECT_TRUE(
        sent(R"({"listAdd":{"type":"localChannel","cookie":"k1","elements":[{"uri":"pavpim://channel/ex/C1"}]}})"));
}

TEST_F(ChannelSubscriptionsTest, SubscribeRefusalsAndErrorStatuses) {
    row("S", false, true, 0);
    subscribe("S");
    EXPECT_TRUE(sent(error("channelSubscribeError", "S", "k1", "AlreadySubscribed")));
    m_messages.clear();
    subscribe("S", "Barcode");  // wrong case: logged, not answered
    m_channels->subscribe("ui", Value(R"({"channelUri":"pavpim://user/id/1","reason":"nfc"})"));
    m_channels->subscribe("ui", Value(R"({"channelUri":"pavpim://channel/ex/a%2Fb","reason":"nfc"})"));
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(m_log.contains("Can't subscribe to channel with invalid join reason: Barcode"));
    EXPECT_EQ(0u, requests());

    struct Case {
        int status;
        char const* error;
    };
    for (Case c : {Case{401, "AuthorizationFailure"}, Case{500, "GeneralFailure"}, Case{404, "GeneralFailure"}}) {
        m_server->reset();
        peer().handleChannelsToken(std::string("tok"), std::string("sec"));
        serve("PUT", "/pavchannels/channels/X/subscriptions/asserted", c.status);
        m_messages.clear();
        subscribe("X");
        waitUntil("answer", [&] { return !m_messages.empty(); });
        EXPECT_EQ(error("channelSubscribeError", "X", "k1", c.error), m_messages[0].text) << c.status;
        EXPECT_FALSE(m_channels->channelListChanging());
        EXPECT_EQ(c.status == 401, m_channels->channelsToken().empty()) << c.status;
    }
    EXPECT_EQ(std::vector<std::string>{"S:0:-:s:"}, rows());
}

TEST_F(ChannelSubscriptionsTest, SubscribingAnOwnedChannelSetsTheFlagAndAnnouncesIt) {
    row("O", true, false, 0);
    serve("PUT", "/pavchannels/channels/O/subscriptions/asserted", 200);
    serve("GET", "/pavchannels/channels/O", 500);
    subscribe("O");
    waitUntil("details failed", [&] { return !m_channels->channelListChanging() && requests() == 2; });
    waitUntil("details answered", [&] { return m_log.contains("Can't parse details of channelId=\"O\": 500"); });
    EXPECT_EQ(std::vector<std::string>{"O:0:o:s:"}, rows());
    EXPECT_EQ(0u, messages(R"({"listAdd")").size());
    EXPECT_EQ(1u, messages(R"({"listElements":{"type":"channel")").size());
    EXPECT_FALSE(m_profile->hasNewPushedChannel);
}

TEST_F(ChannelSubscriptionsTest, APushedSubscriptionMarksTheNewChannel) {
    serve("PUT", "/pavchannels/channels/P/subscriptions/asserted", 200);
    serve("GET", "/pavchannels/channels/P", 200, document("P", "Pushed"));
    peer().subscribe(boost::none, "P", 10, boost::none);
    waitUntil("details", [&] { return requests() == 2 && !m_channels->channelListChanging(); });
    EXPECT_EQ(R"({"devices":[{"pin":"0a0b0c0d"}],"joinMethod":"pushedChannel"})", served()[0].body);
    std::vector<data::Channel> channels;
    ASSERT_TRUE(data::Channel::loadAll(database(), channels));
    ASSERT_EQ(1u, channels.size());
    EXPECT_TRUE(channels[0].isNewPushedChannel());
    EXPECT_TRUE(m_profile->hasNewPushedChannel);
    EXPECT_TRUE(sent(R"({"listChange":{"type":"global","elements":[{"name":"hasNewChannelUpdate","value":true}]}})"));
}

TEST_F(ChannelSubscriptionsTest, AFailedTransactionIsAnsweredAsAFailure) {
    serve("PUT", "/pavchannels/channels/C/subscriptions/asserted", 200);
    subscribe("C");
    exec("begin");  // the handler's own transaction can't begin now
    waitUntil("answer", [&] { return !m_messages.empty(); });
    exec("rollback");
    EXPECT_EQ(error("channelSubscribeError", "C", "k1", "GeneralFailure"), m_messages[0].text);
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(m_channels->channelListChanging());
    EXPECT_EQ(1u, requests());
}

TEST_F(ChannelSubscriptionsTest, UnsubscribeDeletesFollowedAndKeepsOwnedChannels) {
    row("F", false, true, 0);
    row("O", true, true, 0);
    serve("DELETE", "/pavchannels/channels/F/subscriptions/asserted", 200);
    serve("DELETE", "/pavchannels/channels/O/subscriptions/asserted", 200);
    unsubscribe("F");
    waitUntil("F gone", [&] { return rows().size() == 1; });
    EXPECT_TRUE(
        sent(R"({"listRemove":{"type":"channel","cookie":"k2","elements":[{"uri":"pavpim://channel/ex/F"}]}})"));
    EXPECT_TRUE(
        sent(R"({"listRemove":{"type":"localChannel","cookie":"k2","elements":[{"uri":"pavpim://channel/ex/F"}]}})"));
    unsubscribe("O");
    waitUntil("O kept", [&] { return rows() == std::vector<std::string>{"O:0:o:-:"}; });
    unsubscribe("O");
    unsubscribe("Z");
    EXPECT_TRUE(sent(error("channelUnsubscribeError", "O", "k2", "AlreadyUnsubscribed")));
    EXPECT_TRUE(sent(error("channelUnsubscribeError", "Z", "k2", "AlreadyUnsubscribed")));
    auto journal = served();
    ASSERT_EQ(2u, journal.size());
    EXPECT_EQ("DELETE", journal[0].method);
    EXPECT_EQ("", journal[0].body);
}

TEST_F(ChannelSubscriptionsTest, UnsubscribeErrorStatusesAreAnswered) {
    row("F", false, true, 0);
    serve("DELETE", "/pavchannels/channels/F/subscriptions/asserted", 401);
    unsubscribe("F");
    waitUntil("answer", [&] { return !m_messages.empty(); });
    EXPECT_EQ(error("channelUnsubscribeError", "F", "k2", "AuthorizationFailure"), m_messages[0].text);
    EXPECT_EQ(std::vector<std::string>{"F:0:-:s:"}, rows());
}

TEST_F(ChannelSubscriptionsTest, UnsubscribeOtherStatusesAreGeneralFailures) {
    row("F", false, true, 0);
    for (int status : {500, 404, 204}) {
        m_server->reset();
        m_messages.clear();
        serve("DELETE", "/pavchannels/channels/F/subscriptions/asserted", status);
        unsubscribe("F");
        EXPECT_TRUE(m_channels->channelListChanging());
        waitUntil("answer", [&] { return !m_messages.empty(); });
        EXPECT_EQ(error("channelUnsubscribeError", "F", "k2", "GeneralFailure"), m_messages[0].text) << status;
        EXPECT_FALSE(m_channels->channelListChanging());
        EXPECT_FALSE(m_channels->channelsToken().empty());
    }
    EXPECT_EQ(std::vector<std::string>{"F:0:-:s:"}, rows());
}

TEST_F(ChannelSubscriptionsTest, RefreshOnlyStoredChannels) {
    m_channels->refresh(Value(R"({"channelUri":"pavpim://channel/ex/none"})"), false);
    EXPECT_TRUE(m_log.contains("Ignoring channelRefresh request for channelId=\"none\"; Channel does not exist"));
    m_channels->refresh(Value(R"({"channelUri":"pavpim://user/id/3"})"), false);
    EXPECT_TRUE(m_log.contains("Unable to refresh channel: "));
    EXPECT_TRUE(m_messages.empty());
}

class OwnerProfileTest : public ChannelOpsFixture {
protected:
    void update(std::string const& value) { m_channels->updateOwnerProfile("ui", Value(value)); }
};

TEST_F(OwnerProfileTest, CreatesTheOwnerFirstAndSetsTheFlagOnlyOnSuccess) {
    struct Case {
        int createStatus;
        bool created;
    };
    for (Case c : {Case{500, false}, Case{409, true}}) {
        m_server->reset();
        m_messages.clear();
        serve("POST", "/pavchannels/channelOwners", c.createStatus);
        serve("PUT", "/pavchannels/channelOwners/asserted", 200, R"({"name":"Ann","address":{"street":"1 Road"}})");
        update(R"({"name":"Ann","address":{"street":"1 Road"}})");
        waitUntil("answer", [&] { return !m_messages.empty(); });
        EXPECT_EQ(c.created, data::ChannelOwnerProfile::isCreatedOnServer(database())) << c.createStatus;
        auto journal = served();
        EXPECT_EQ("{}", journal[0].body);
        if (!c.created) {
            EXPECT_EQ(R"({"channelOwnerProfileUpdateError":{"error":"NetworkFailure"}})", m_messages[0].text);
            EXPECT_EQ(1u, journal.size());
            continue;
        }
        ASSERT_EQ(2u, journal.size());
        EXPECT_EQ(R"({"name":"Ann","address":{"street":"1 Road"}})", journal[1].body);
        EXPECT_EQ(0u, m_messages[0].text.find(R"({"listElements":{"type":"global")"));
        EXPECT_NE(std::string::npos, m_messages[1].text.find(R"("name":"channelOwnerProfile")"));
        EXPECT_NE(std::string::npos, m_messages[1].text.find(R"("street":"1 Road")"));
    }
}

TEST_F(OwnerProfileTest, UpdateAnswersAndErrors) {
    data::ChannelOwnerProfile stored;
    stored.createdOnServer = true;
    stored.city = "Town";
    ASSERT_TRUE(data::ChannelOwnerProfile::update(database(), stored));
    struct Case {
        int status;
        char const* body;
        char const* reply;  // "" for the profile itself
    };
    Case const cases[] = {
        {200, R"({"name":"Bo"})", ""},
        {200, "not json", R"({"channelOwnerProfileUpdateError":{"error":"GeneralFailure"}})"},
        {500, "", R"({"channelOwnerProfileUpdateError":{"error":"NetworkFailure"}})"},
        {401, "", R"({"channelOwnerProfileUpdateError":{"error":"AuthorizationFailure"}})"},
    };
    for (auto const& c : cases) {
        m_server->reset();
        peer().handleChannelsToken(std::string("tok"), std::string("sec"));
        m_messages.clear();
        serve("PUT", "/pavchannels/channelOwners/asserted", c.status, c.body);
        update("{}");
        waitUntil("answer", [&] { return !m_messages.empty(); });
        EXPECT_EQ("{}", served()[0].body);
        if (*c.reply)
            EXPECT_EQ(c.reply, m_messages[0].text) << c.status;
        else
            EXPECT_EQ(0u, m_messages[0].text.find(R"({"listElements":{"type":"global")"));
    }
    data::ChannelOwnerProfile const after(database());
    EXPECT_EQ("Bo", after.name.value_or("?"));
    EXPECT_EQ("Town", after.city.value_or("?"));  // an answer without "address" keeps it
    EXPECT_TRUE(after.createdOnServer.value_or(false));
    // A member of another type than string is refused before anything is sent.
    m_server->reset();
    EXPECT_THROW(update(R"({"name":null})"), orv::json::parser::exception);
    EXPECT_THROW(update(R"({"address":"x"})"), orv::json::parser::exception);
    EXPECT_EQ(0u, requests());
}

}  // namespace
}  // namespace pav::test
