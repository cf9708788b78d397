// Featured channels of the device's country: stored ones by reference, the others as transient
// channels that are never stored; one listAll per request whatever happens.
#include "pavcore/channels/tests/ChannelOpsFixture.h"

namespace pav::test {
namespace {

class ChannelFeaturedTest : public ChannelOpsFixture {
protected:
    void SetUp() override {
        ChannelOpsFixture::SetUp();
        row("Kept", false, true, 0);
        exec("update Channels set DisplayName = 'Stored name' where ExternalId = 'Kept'");
    }
    void request(std::string const& country) {
        m_profile->location = country;
        protocol::SendArgs args;
        args.clientId = "ui-2";
        args.id = "f1";
        args.cookie = "k9";
        m_channels->requestFeaturedChannels(args);
    }
    static std::string listAll(std::string const& elements) {
        return R"({"listAll":{"type":"featuredChannel","id":"f1","cookie":"k9"}})" + elements;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (auto const& m : m_messages) {
            EXPECT_EQ("ui-2", m.clientId);
            out.push_back(m.text);
        }
        return out;
    }
    bool answered() {
        for (auto const& m : m_messages)
            if (m.text.find(R"("last":true)") != std::string::npos) return true;
        return false;
    }
    // The chunks of the featured list.
    std::string featured() {
        std::string out;
        bool inList = false;
        for (auto const& text : texts()) {
            if (text.compare(0, 11, R"({"listAll":)") == 0)
                inList = text.find("featuredChannel") != std::string::npos;
            else if (inList)
                out += text;
        }
        return out;
    }
};

TEST_F(ChannelFeaturedTest, StoredChannelsAreReferencedAndOthersSentAsTransient) {
    serve("GET", "/pavchannels/featuredChannels/DE", 200,
          "[" + document("Kept", "Remote name") + "," + document("New", "Newcomer") + "]");
    request("DE");
    waitUntil("answer", [&] { return answered(); });
    ASSERT_EQ(1u, requests());
    EXPECT_EQ("", served()[0].query);
    auto const all = texts();
    // The transient channel comes first, then the whole featured list.
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(0u, all[0].find(R"({"listAdd":{"type":"channel")"));
    EXPECT_NE(std::string::npos, all[0].find(R"("uri":"pavpim://channel/ex/New")"));
    EXPECT_NE(std::string::npos, all[0].find(R"("status":"Remote")"));
    EXPECT_NE(std::string::npos, all[0].find(R"("displayName":"Newcomer")"));
    EXPECT_EQ(std::string::npos, all[0].find("Kept"));
    EXPECT_NE(std::string::npos,
              featured().find(R"([{"uri":"pavpim://channel/ex/Kept"},{"uri":"pavpim://channel/ex/New"}])"));
    // Nothing written: the stored channel keeps its name and the other is not stored.
    EXPECT_EQ((std::vector<std::string>{"Kept:0:-:s:Stored name"}), rows());
}

TEST_F(ChannelFeaturedTest, UnreadableChannelsAreSkippedOrEndTheList) {
    serve("GET", "/pavchannels/featuredChannels/fr", 200,
          "[" + document("A1", "One") + R"(,{"id":"NoName","location":{}},{"id":"../x","displayName":"D",)" +
              R"("location":{}},)" + document("A2", "Two") + R"(,{"displayName":"no id"},)" + document("A3", "Three") +
              "]");
    request("fr");
    waitUntil("answer", [&] { return answered(); });
    EXPECT_NE(std::string::npos,
              featured().find(R"([{"uri":"pavpim://channel/ex/A1"},{"uri":"pavpim://channel/ex/A2"}])"));
    EXPECT_EQ(std::string::npos, featured().find("A3"));
    EXPECT_TRUE(m_log.contains("Failed to create Channel using transient data; featured channel will be skipped: "));
    EXPECT_TRUE(m_log.contains("Failed to parse JSON response for featured channels for countryCode=fr: "));
    EXPECT_EQ((std::vector<std::string>{"Kept:0:-:s:Stored name"}), rows());
}

TEST_F(ChannelFeaturedTest, EveryFailureGivesAnEmptyList) {
    struct Case {
        std::string country;
        int status;  // 0: no request expected
        std::string body;
    };
    Case const cases[] = {
        {"", 0, ""}, {"D/", 0, ""}, {"DEU", 0, ""}, {"../", 0, ""}, {"DE", 500, ""}, {"DE", 401, ""}, {"DE", 200, "{}"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.country + " " + std::to_string(c.status));
        m_server->reset();
        m_messages.clear();
        if (c.status) serve("GET", "/pavchannels/featuredChannels/" + c.country, c.status, c.body);
        request(c.country);
        waitUntil("answer", [&] { return answered(); });
        EXPECT_NE(std::string::npos, featured().find(R"("elements":[],"last":true)"));
        EXPECT_EQ(c.status ? 1u : 0u, m_server->journal().size() ? requests() : 0u);
    }
    EXPECT_TRUE(m_log.contains("No location for fetching featuredChannels; sending empty list"));
    EXPECT_TRUE(m_log.contains("Failed to retrieve featured channels for countryCode=DE; sending empty list; "));
    EXPECT_TRUE(m_log.contains("Authorization failure from channels server."));
}

}  // namespace
}  // namespace pav::test
