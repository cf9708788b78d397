// The UI link of the groups service: records' exact JSON, list messages and their chunks, and the
// request gate and dispatch over a real groups database.
#include "runtime/io/Clock.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/RequestManager.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/data/Contact.h"
#include "wmgroups/data/Global.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/tests/DatabaseManagerTestPeer.h"
#include "wmgroups/tests/GroupsDbFixture.h"
#include "wmgroups/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tuq::test {
namespace {

using orv::pin::Pin;
using protocol::ListMessage;

template <typename T>
std::string json(T const& record) {
    std::string out;
    record.writeJson(out);
    return out;
}

TEST(UiRecordsTest, ContactJsonIsExact) {
    data::Contact const bare("", Pin("1234ABCD"), boost::none, boost::none, false);
    EXPECT_EQ(json(bare), R"({"displayName":"1234abcd","uri":"tuqpim://groupContact/1234ABCD","pin":"1234abcd",)"
                          R"("outOfCoverage":false})");
    data::Contact const full("Pat \"P\"", Pin("1234abcd"), std::string("/p/a.jpg"), std::uint64_t(1999), true);
    EXPECT_EQ(json(full), R"({"displayName":"Pat \"P\"","uri":"tuqpim://groupContact/1234ABCD","pin":"1234abcd",)"
                          R"("avatar":"/p/a.jpg","outOfCoverage":true,"avatarTimestamp":"1999"})");
}

TEST(UiRecordsTest, GlobalWritesBareNumbersInValue) {
    data::Global const global("limits", {{"count", std::int32_t(3)},
                                         {"on", true},
                                         {"uri", std::string("tuqpim://x")},
                                         {"max", std::uint32_t(4000000000u)},
                                         {"neg", std::int32_t(-2)}});
    EXPECT_EQ(json(global),
              R"({"name":"limits","value":{"count":3,"on":true,"uri":"tuqpim://x","max":4000000000,"neg":-2}})");
    EXPECT_EQ(json(data::Global("empty", {})), R"({"name":"empty","value":{}})");
}

// An element of exactly the given JSON size.
struct Sized {
    std::size_t size;
    void writeJson(std::string& out) const { out += "{\"v\":\"" + std::string(size - 8, 'x') + "\"}"; }
};

class ResponseManagerTest : public ::testing::Test {
protected:
    struct Sent {
        std::string json;
        std::string to;
    };
    bool send(std::vector<Sized> const& elements, ListMessage::type kind, std::string const& cookie = "",
              boost::optional<std::string> listId = boost::none, std::string const& to = "client1") {
        auto source = core::ResponseManager::emitter(elements);
        return m_responses.sendListMessage("groupThing", kind, source, cookie, listId, to);
    }

    std::vector<Sent> m_sent;
    bool m_result = true;
    core::ResponseManager m_responses{[this](std::string const& json, std::string const& to) {
        m_sent.push_back({json, to});
        orv::json::parser::Value::parse(json).asObject();  // every message is one JSON object
        return m_result;
    }};
};

TEST_F(ResponseManagerTest, EmptyListAllSendsHeaderAndOneLastChunkWithoutCookie) {
    EXPECT_TRUE(send({}, ListMessage::listAll, "c1", std::string("g/1")));
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[0].json, R"({"listAll":{"type":"groupThing","id":"g/1"}})");
    EXPECT_EQ(m_sent[1].json, R"({"listChunk":{"type":"groupThing","id":"g/1","elements":[],"last":true}})");
    EXPECT_EQ(m_sent[0].to, "client1");
    EXPECT_EQ(m_sent[1].to, "client1");
}

TEST_F(ResponseManagerTest, CookieOnlyWhereTheKindCarriesIt) {
    std::vector<Sized> const one{{10}};
    struct Case {
        ListMessage::type kind;
        std::vector<std::string> expected;
        std::string to;
    } const cases[] = {
        {ListMessage::listElements,
         {R"({"listElements":{"type":"groupThing","cookie":"k"}})",
          R"({"listChunk":{"type":"groupThing","elements":[{"v":"xx"}],"last":true}})"},
         ""},
        {ListMessage::listAdd, {R"({"listAdd":{"type":"groupThing","elements":[{"v":"xx"}],"cookie":"k"}})"}, ""},
        {ListMessage::listChange, {R"({"listChange":{"type":"groupThing","elements":[{"v":"xx"}]}})"}, ""},
        {ListMessage::listRemove, {R"({"listRemove":{"type":"groupThing","elements":[{"v":"xx"}]}})"}, ""},
        {ListMessage::listRemoveAll,
         {R"({"listAll":{"type":"groupThing"}})",
          R"({"listChunk":{"type":"groupThing","elements":[{"v":"xx"}],"last":true}})"},
         "client1"},
    };
    for (auto const& c : cases) {
        m_sent.clear();
        EXPECT_TRUE(send(one, c.kind, "k"));
        ASSERT_EQ(m_sent.size(), c.expected.size()) << c.kind;
        for (std::size_t i = 0; i < m_sent.size(); ++i) {
            EXPECT_EQ(m_sent[i].json, c.expected[i]) << c.kind;
            EXPECT_EQ(m_sent[i].to, c.to) << c.kind;
        }
    }
}

TEST_F(ResponseManagerTest, EmptyEditsSendNothing) {
    for (auto kind : {ListMessage::listAdd, ListMessage::listChange, ListMessage::listRemove}) {
        EXPECT_TRUE(send({}, kind));
        EXPECT_TRUE(m_sent.empty());
    }
}

TEST_F(ResponseManagerTest, ThreeLargeElementsGoInThreeChunks) {
    EXPECT_TRUE(send({{20000}, {20000}, {20000}}, ListMessage::listAll));
    ASSERT_EQ(m_sent.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_LE(m_sent[i].json.size(), core::ResponseManager::st_maxMessageSize);
        EXPECT_EQ(m_sent[i].json.find("\"last\":true") != std::string::npos, i == 3) << i;
        EXPECT_EQ(orv::json::parser::Value::parse(m_sent[i].json)
                      .asObject()
                      .get("listChunk")
                      .asObject()
                      .get("elements")
                      .asArray()
                      .size(),
                  1u);
    }
}

TEST_F(ResponseManagerTest, ManySmallElementsFillChunksToTheLimit) {
    std::vector<Sized> elements(200, Sized{1000});
    EXPECT_TRUE(send(elements, ListMessage::listAdd, "k"));
    std::size_t total = 0;
    for (auto const& sent : m_sent) {
        EXPECT_LE(sent.json.size(), core::ResponseManager::st_maxMessageSize);
        auto const parsed = orv::json::parser::Value::parse(sent.json);
        total += parsed.asObject().get("listAdd").asObject().get("elements").asArray().size();
        EXPECT_EQ(parsed.asObject().get("listAdd").asObject().get("cookie").asString(), "k");
    }
    EXPECT_EQ(total, 200u);
    EXPECT_EQ(m_sent.size(), 7u);  // 31 elements of 1001 bytes each fit a message
}

TEST_F(ResponseManagerTest, OversizedElementIsSkippedAndTheRestStillSent) {
    LogCapture log;
    EXPECT_TRUE(send({{100}, {40000}, {100}}, ListMessage::listAll));
    ASSERT_EQ(m_sent.size(), 2u);
    auto const parsed = orv::json::parser::Value::parse(m_sent[1].json);
    auto const& chunk = parsed.asObject().get("listChunk").asObject();
    EXPECT_EQ(chunk.get("elements").asArray().size(), 2u);
    EXPECT_TRUE(chunk.get("last").asScalar().asBool());
    EXPECT_TRUE(log.contains("40000 bytes"));
    m_sent.clear();
    EXPECT_TRUE(send({{40000}}, ListMessage::listChange));
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(ResponseManagerTest, FailedWritesAreAllAttemptedAndReported) {
    m_result = false;
    LogCapture log;
    EXPECT_FALSE(send({{20000}, {20000}}, ListMessage::listAll, "", boost::none, ""));
    EXPECT_EQ(m_sent.size(), 3u);
    EXPECT_EQ(m_sent[0].to, "");
    EXPECT_TRUE(log.contains("TUQ::core::ResponseManager::prv_sendMessages - Sending 3 JSON messages to all"));
}

// The root component as far as the request path needs it.
class TestCore : public core::Core {
public:
    TestCore(std::unique_ptr<database::DatabaseManager>& database, core::Profile& profile,
             core::ResponseManager& responses)
        : m_database(database), m_profile(profile), m_responses(responses) {}
    database::DatabaseManager& getDatabaseManager() override { return *m_database; }
    core::Profile& getProfile() override { return m_profile; }
    core::ResponseManager& getResponseManager() override { return m_responses; }

private:
    std::unique_ptr<database::DatabaseManager>& m_database;
    core::Profile& m_profile;
    core::ResponseManager& m_responses;
};

class RequestManagerTest : public GroupsDbFixture {
protected:
    RequestManagerTest() {
        open();
        m_requests.m_globals.getAllGlobals = [](std::vector<data::Global>& out) {
            out.emplace_back("serviceReady", data::Global::Values{{"value", false}});
            out.emplace_back("limits", data::Global::Values{{"maxGroupsAllowed", std::uint32_t(50)}});
        };
        m_requests.m_globals.getGlobals = [](std::vector<std::string> const& names, std::vector<data::Global>& out) {
            for (auto const& name : names) out.emplace_back(name, data::Global::Values{{"n", std::int32_t(1)}});
            return true;
        };
    }
    void receive(std::string const& text, std::string const& from = "c7") {
        orv::json::parser::Object const request(text);
        m_requests.receive(request, from);
    }
    void addMember(std::string const& pin, std::string const& name) {
        auto made = db().createGroup("Team", "about", 0);
        ASSERT_TRUE(made);
        ASSERT_TRUE(db().addGroupMemberKey(*made, data::Contact(name, Pin(pin), boost::none, boost::none, false)));
        std::uint32_t tableId = 0;
        ASSERT_TRUE(db().findTableId(made->id, "MemberInfo", tableId));
        database::Record record(pin + "/N", name);
        ASSERT_TRUE(tuq::database::DatabaseManagerTestPeer(db()).createRecord(made->id, tableId, record));
    }

    std::vector<std::pair<std::string, std::string>> m_sent;
    core::ResponseManager m_responses{[this](std::string const& json, std::string const& to) {
        m_sent.emplace_back(json, to);
        return true;
    }};
    TestCore m_core{m_manager, m_profile, m_responses};
    core::RequestManager m_requests{m_core, m_profile, false, orv::io::Clock()};
};

TEST_F(RequestManagerTest, TableHoldsEveryRequestName) { EXPECT_EQ(m_requests.dispatcher().table().size(), 56u); }

TEST_F(RequestManagerTest, GateDropsUntilReadyButServesListAllAndGlobalLists) {
    LogCapture log;
    receive(R"({"requestListElements":{"type":"groupContact","elements":[]}})");
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(log.contains("TUQ::core::RequestManager::receive: Service is not yet ready to accept messages"));
    // "global" on a request that is no list request does not open the gate.
    receive(R"({"groupMessageSend":{"type":"global"}})");
    EXPECT_FALSE(log.contains("<groupMessageSend>"));

    receive(R"({"requestListElements":{"type":"global","cookie":"q","elements":[{"name":"serviceReady"},{"x":1}]}})");
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[0].first, R"({"listElements":{"type":"global","cookie":"q"}})");
    EXPECT_EQ(m_sent[1].first,
              R"({"listChunk":{"type":"global","elements":[{"name":"serviceReady","value":{"n":1}}],"last":true}})");
    EXPECT_TRUE(log.contains("TUQ::data::Global::elements() - can't parse name - skipping element"));

    m_sent.clear();
    receive(R"({"requestListAll":{"type":"global","cookie":"q"}})", "c9");
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[0].second, "c9");
    EXPECT_EQ(m_sent[1].first,
              R"({"listChunk":{"type":"global","elements":[{"name":"serviceReady","value":{"value":false}},)"
              R"({"name":"limits","value":{"maxGroupsAllowed":50}}],"last":true}})");

    m_profile.m_setupState = "Success";
    m_sent.clear();
    receive(R"({"requestListElements":{"type":"groupContact","elements":[]}})");
    EXPECT_EQ(m_sent.size(), 2u);
}

TEST_F(RequestManagerTest, ContactListsComeFromTheDatabase) {
    addMember("1234abcd", "Pat");
    addMember("5678abcd", "Sam");
    m_profile.m_setupState = "Success";
    LogCapture log;
    receive(R"({"requestListAll":{"type":"groupContact","id":"x"}})");
    ASSERT_EQ(m_sent.size(), 2u);
    auto const all = orv::json::parser::Value::parse(m_sent[1].first);
    EXPECT_EQ(all.asObject().get("listChunk").asObject().get("elements").asArray().size(), 2u);

    m_sent.clear();
    receive(R"({"requestListElements":{"type":"groupContact","elements":[{"name":"a"},)"
            R"({"uri":"tuqpim://groupContact/5678abcd"},{"uri":"nonsense"}]}})");
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(m_sent[1].first,
              R"({"listChunk":{"type":"groupContact","elements":[{"displayName":"Sam",)"
              R"("uri":"tuqpim://groupContact/5678ABCD","pin":"5678abcd","outOfCoverage":false}],"last":true}})");
    EXPECT_TRUE(log.contains("TUQ::data::Contact::elements() - can't parse uri - skipping element"));
}

TEST_F(RequestManagerTest, BadRequestsAreLoggedAndDropped) {
    m_profile.m_setupState = "Success";
    LogCapture log;
    std::string const huge(100000, 'z');
    std::string const bad[] = {
        R"({})",
        R"({"requestListAll":"text"})",
        R"({"requestListAll":null})",
        R"({"requestListAll":{}})",
        R"({"requestListAll":{"type":7}})",
        R"({"requestListAll":{"type":null}})",
        R"({"requestListAll":{"type":"groupPicture","id":[1]}})",
        R"({"requestListAll":{"type":"groupPicture"}})",
        R"({"requestListAll":{"type":"groupNoSuchList","id":"x"}})",
        R"({"requestListAll":{"type":"groupContact","cookie":{}}})",
        R"({"requestListElements":{"type":"global"}})",
        R"({"requestListElements":{"type":"global","elements":{}}})",
        R"({"requestListElements":{"type":"global","elements":[1,2]}})",
        R"({"requestListElements":{"type":"groupContact","elements":["x"]}})",
        R"({"requestListRemove":{"type":"groupRestoreStatus"}})",
        R"({"noSuchRequest":{}})",
        "{\"" + huge + "\":{}}",
        R"({"requestListAll":{"type":")" + huge + "\"}}",
        R"({"groupCreateNew":{"name":"x"}})",
    };
    for (auto const& text : bad) receive(text);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(log.contains("::receive: empty JSON message"));
    EXPECT_TRUE(log.contains("::receive: Error parsing JSON message: "));
    EXPECT_TRUE(log.contains("Received unsupported message: noSuchRequest"));
    EXPECT_TRUE(log.contains(": listAll(groupNoSuchList) not supported"));
    EXPECT_TRUE(log.contains(": listAll(groupPicture) handling error"));
    receive(R"({"requestListAll":{"type":"global"}})");
    EXPECT_EQ(m_sent.size(), 2u);
}

TEST_F(RequestManagerTest, ErrorsOfTheSourcesEndOnlyTheRequest) {
    m_profile.m_setupState = "Success";
    m_requests.m_globals.getAllGlobals = [](std::vector<data::Global>&) { throw std::runtime_error("boom"); };
    LogCapture log;
    receive(R"({"requestListAll":{"type":"global"}})");
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(log.contains(": listAll(global) handling error"));
    EXPECT_TRUE(log.contains("</requestListAll>"));
}

}  // namespace
}  // namespace tuq::test
