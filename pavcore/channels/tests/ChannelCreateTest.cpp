// Creating, changing and discarding owned channels against the web services' stand-in.
#include "pavcore/channels/tests/ChannelOpsFixture.h"

#include "pavcore/core/data/ChannelOwnerProfile.h"
#include "runtime/json/parser/Value.h"

namespace pav::test {
namespace {

using orv::json::parser::Value;

class ChannelCreateTest : public ChannelOpsFixture {
protected:
    void ownerCreated() {
        data::ChannelOwnerProfile owner;
        owner.createdOnServer = true;
        ASSERT_TRUE(data::ChannelOwnerProfile::update(database(), owner));
    }
    void serveOnce(std::string const& method, std::string const& path, int status, std::string const& body) {
        WebServices::Route route;
        route.method = method;
        route.path = path;
        route.status = status;
        route.body = body;
        route.times = 1;
        route.digest = WebServices::Digest{"Device", "sec", "channels", "n0nce"};
        m_server->route(route);
    }
    void create(std::string const& elements) { m_channels->createChannels(Value(elements).asArray()); }
    void update(std::string const& elements) { m_channels->updateChannels(Value(elements).asArray()); }
    void remove(std::string const& elements) { m_channels->removeChannels(Value(elements).asArray()); }
    static std::string failure(std::string const& uri, char const* error, char const* status) {
        return R"({"listChange":{"type":"channel","elements":[{"uri":")" + uri + R"(","mostRecentError":")" + error +
               R"(")" + (status ? std::string(R"(,"status":")") + status + "\"" : std::string()) + "}]}}";
    }
    data::Channel channel(long long id) { return data::Channel(database(), static_cast<std::int64_t>(id)); }
};

TEST_F(ChannelCreateTest, WithoutAnOwnerRecordEveryChannelWaitsForIt) {
    serve("POST", "/pavchannels/channelOwners", 201);
    serveOnce("POST", "/pavchannels/channels/", 201, document("C1", "One"));
    serveOnce("POST", "/pavchannels/channels/", 201, document("C2", "Two"));
    create(R"([{"displayName":"One","description":null,"badge":true,"welcomeMessage":"hi",
                "location":{"country":"CA","city":"Town","latitude":"51.5","longitude":"0.1"}},
               {"displayName":"Two","location":{"country":"DE"}}])");
    // Stored and announced at once, both Pending.
    EXPECT_EQ((std::vector<std::string>{"-:1:o:-:One", "-:1:o:-:Two"}), rows());
    EXPECT_EQ(2u, messages(R"({"listAdd":{"type":"localChannel")").size());
    EXPECT_TRUE(m_log.contains("Must create owner record on server before creating channel"));
    waitUntil("created", [&] { return rows() == std::vector<std::string>{"C1:0:o:-:One", "C2:0:o:-:Two"}; });

    auto journal = served();
    ASSERT_EQ(3u, journal.size());
    EXPECT_EQ("/pavchannels/channelOwners", journal[0].path);
    EXPECT_TRUE(data::ChannelOwnerProfile::isCreatedOnServer(database()));
    // The two create requests run in parallel.
    EXPECT_EQ("/pavchannels/channels/", journal[1].path);
    std::vector<std::string> bodies{journal[1].body, journal[2].body};
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ((std::vector<std::string>{
                  R"({"displayName":"One","welcomeMessage":"hi","badge":true,"locationLatitude":51.5,)"
                  R"("locationLongitude":0.10000000000000001,"location":{"country":"CA","city":"Town"}})",
                  R"({"displayName":"Two","location":{"country":"DE"}})"}),
              bodies);
    // The internal URIs leave the lists for the external ones.
    EXPECT_TRUE(sent(R"({"listRemove":{"type":"channel","elements":[{"uri":"pavpim://channel/id/1"}]}})"));
    EXPECT_TRUE(sent(R"({"listRemove":{"type":"channel","elements":[{"uri":"pavpim://channel/id/2"}]}})"));
}

TEST_F(ChannelCreateTest, AFailedOwnerCreationFailsEveryChannelOfTheRequest) {
    serve("POST", "/pavchannels/channelOwners", 500);
    create(R"([{"displayName":"One","location":{"country":"CA"}},{"displayName":"Two","location":{"country":"CA"}}])");
    waitUntil("failed", [&] { return rows() == std::vector<std::string>{"-:2:o:-:One", "-:2:o:-:Two"}; });
    EXPECT_TRUE(sent(failure("pavpim://channel/id/1", "NetworkFailure", "Failed")));
    EXPECT_TRUE(sent(failure("pavpim://channel/id/2", "NetworkFailure", "Failed")));
    EXPECT_EQ(1u, requests());
    EXPECT_EQ(data::Channel::Error::NetworkFailure, channel(1).error().value_or(data::Channel::Error::ImageTooLarge));
}

TEST_F(ChannelCreateTest, ServiceRefusalsFailTheChannel) {
    ownerCreated();
    struct Case {
        int status;
        char const* error;
    };
    long long id = 0;
    for (Case c : {Case{200, "NetworkFailure"}, Case{500, "NetworkFailure"}, Case{401, "AuthorizationFailure"}}) {
        m_server->reset();
        peer().handleChannelsToken(std::string("tok"), std::string("sec"));
        serve("POST", "/pavchannels/channels/", c.status, document("X", "X"));
        m_messages.clear();
        create(R"([{"displayName":"N","location":{"country":"CA"}}])");
        ++id;
        std::string const expected = failure("pavpim://channel/id/" + std::to_string(id), c.error, "Failed");
        waitUntil("failed", [&] { return sent(expected); });
        EXPECT_EQ(data::Channel::Status::Failed, channel(id).status()) << c.status;
        EXPECT_EQ(c.status == 401, m_channels->channelsToken().empty()) << c.status;
    }
}

TEST_F(ChannelCreateTest, CreateElementsThatCanNotBeParsedAreSkipped) {
    ownerCreated();
    serve("POST", "/pavchannels/channels/", 500);
    create(R"([{"location":{"country":"CA"}},
               {"displayName":"NoObject","location":"CA"},
               {"displayName":"BadLat","location":{"country":"CA","latitude":"1.5x","longitude":"2"}},
               {"displayName":7,"location":{"country":"CA"}},
               {"displayName":"OnlyLat","location":{"country":"CA","latitude":"1.5"},"chatEnabled":null}])");
    EXPECT_TRUE(m_log.contains("Skipping channel that can not be parsed: "));
    EXPECT_TRUE(m_log.contains("Invalid number in coordinates"));
    ASSERT_EQ((std::vector<std::string>{"-:1:o:-:OnlyLat"}), rows());
    EXPECT_FALSE(channel(1).latitude());
    EXPECT_FALSE(channel(1).longitude());
    waitUntil("sent", [&] { return requests() == 1; });
    EXPECT_EQ(R"({"displayName":"OnlyLat","location":{"country":"CA"}})", served()[0].body);
}

// The UI leaves out an empty location and an empty country; the service still gets "country": null.
TEST_F(ChannelCreateTest, ElementsWithoutLocationOrCountryAreCreated) {
    ownerCreated();
    serveOnce("POST", "/pavchannels/channels/", 201, R"({"id":"C1","displayName":"NoLocation"})");
    serveOnce("POST", "/pavchannels/channels/", 201, R"({"id":"C2","displayName":"NoCountry","location":{}})");
    create(R"([{"displayName":"NoLocation"},{"displayName":"NoCountry","location":{"city":"c"}}])");
    EXPECT_FALSE(m_log.contains("Skipping channel that can not be parsed: "));
    EXPECT_EQ(2u, messages(R"({"listAdd":{"type":"localChannel")").size());
    waitUntil("created", [&] {
        return rows() == std::vector<std::string>{"C1:0:o:-:NoLocation", "C2:0:o:-:NoCountry"};
    });
    std::vector<std::string> bodies;
    for (auto const& request : served()) bodies.push_back(request.body);
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ((std::vector<std::string>{R"({"displayName":"NoCountry","location":{"country":null,"city":"c"}})",
                                        R"({"displayName":"NoLocation","location":{"country":null}})"}),
              bodies);
    EXPECT_EQ("c", channel(2).city().value_or("-"));
}

TEST_F(ChannelCreateTest, UpdatesSendTheElementAndApplyTheAnswer) {
    row("C", true, false, 0);
    serve("PUT", "/pavchannels/channels/C", 200, document("C", "Renamed"));
    update(R"([{"uri":"pavpim://channel/ex/C","ownerPin":"p1","displayName":"Renamed","defaultInvitationMessage":"join",
                "chatEnabled":false,"location":{"latitude":"1","longitude":"2","city":"Town"}}])");
    // The store changes only with the answer.
    EXPECT_EQ((std::vector<std::string>{"C:0:o:-:"}), rows());
    waitUntil("applied", [&] { return rows() == std::vector<std::string>{"C:0:o:-:Renamed"}; });
    ASSERT_EQ(1u, requests());
    EXPECT_EQ(R"({"ownerPin":"p1","displayName":"Renamed","defaultInvitationMsg":"join","chatEnabled":false,)"
              R"("locationLatitude":1,"locationLongitude":2,"location":{"city":"Town"}})",
              served()[0].body);

    m_server->reset();
    serve("PUT", "/pavchannels/channels/C", 500);
    m_messages.clear();
    update(R"([{"uri":"pavpim://channel/ex/C","description":"d"}])");
    waitUntil("failed", [&] { return !m_messages.empty(); });
    EXPECT_EQ(failure("pavpim://channel/ex/C", "NetworkFailure", nullptr), m_messages[0].text);
    EXPECT_EQ(data::Channel::Status::Created, data::Channel(database(), std::string("C")).status());
}

TEST_F(ChannelCreateTest, UpdatesOfChannelsThatCanNotChangeAreRefusedQuietly) {
    row("P", true, false, 1);
    row("F", true, false, 2);
    row("S", false, true, 0);
    row("C", true, false, 0);
    update(R"([{"uri":"pavpim://channel/ex/P","displayName":"x"},{"uri":"pavpim://channel/ex/F","displayName":"x"},
               {"uri":"pavpim://channel/ex/S","displayName":"x"},{"uri":"pavpim://channel/ex/N","displayName":"x"},
               {"uri":"pavpim://channel/id/1","displayName":"x"},{"uri":"pavpim://channel/ex/C","displayName":null},
               {"uri":"pavpim://channel/ex/C"}])");
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(m_log.contains("Can't update channel. Status is not created for channelId=P"));
    EXPECT_TRUE(m_log.contains("Can't update channel. User does not own channelId=S"));
    EXPECT_TRUE(m_log.contains("Can't update channel. channelId=\"N\" does not exist."));
    EXPECT_TRUE(m_log.contains("Skipping channel with invalid channelUri: "));
    EXPECT_TRUE(m_log.contains("Skipping channel that can not be parsed: "));
    EXPECT_EQ(0u, m_server->journal().size());
}

TEST_F(ChannelCreateTest, OnlyFailedChannelsAreRemoved) {
    insertChannel("");  // 1: Created
    exec("insert into Channels (Status, OwnerId, IsSubscriber, HasNewPost, IsNewPushedChannel) values (1, 0, 0, 0, 0)");
    exec("insert into Channels (Status, OwnerId, IsSubscriber, HasNewPost, IsNewPushedChannel) values (2, 0, 0, 0, 0)");
    namespace fs = boost::filesystem;
    fs::path const directory = fs::path(m_config.channelsDataDirectory) / "3";
    fs::create_directories(directory);
    remove(R"([{"uri":"pavpim://channel/id/1"},{"uri":"pavpim://channel/id/2"},{"uri":"pavpim://channel/id/9"}])");
    EXPECT_TRUE(m_messages.empty());
    remove(R"([{"uri":"pavpim://channel/ex/A"},{"uri":"pavpim://channel/id/3"}])");
    EXPECT_TRUE(m_log.contains("Skipping channel with invalid URI: "));
    EXPECT_EQ((std::vector<std::string>{
                  R"({"listRemove":{"type":"channel","elements":[{"uri":"pavpim://channel/id/3"}]}})",
                  R"({"listRemove":{"type":"localChannel","elements":[{"uri":"pavpim://channel/id/3"}]}})"}),
              messages(R"({"listRemove")"));
    EXPECT_EQ(2u, rows().size());
    EXPECT_FALSE(fs::exists(directory));
    EXPECT_EQ(0u, m_server->journal().size());
}

}  // namespace
}  // namespace pav::test
