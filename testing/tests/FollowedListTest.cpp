// The kit's followed list on a UI client that falls behind: the daemon purges the client's queue and
// tells it so; the client counts the notice (read plain or stamped), and the list, which takes only
// its own adds, changes and chunks, asks for itself again once and takes the answer in.
#include "testing/phone/FollowedList.h"

#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"
#include "testing/phone/LogFollower.h"
#include "testing/phone/UiClient.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using pav::testing::Script;
using pav::testing::ScriptedService;
using pav::testing::phone::FollowedList;
using pav::testing::phone::ListEvent;
using pav::testing::phone::LogFollower;
using pav::testing::phone::UiClient;

char const* const path = "/pps/services/followtest/ui";
// Past what zeld keeps for one reader (4,096 frames, 1 MB) beside what its socket holds.
int const flood = 6000;

std::string elements(int from, int to, char const* status) {
    std::string text;
    for (int n = from; n <= to; ++n)
        text += std::string(n == from ? "" : ",") + R"({"id":")" + std::to_string(n) + R"(","status":")" + status +
                R"(","note":"a change the client reads late"})";
    return text;
}

std::string listMessage(char const* kind, std::string const& type, std::string const& id, std::string const& body,
                        bool last = false) {
    return std::string(R"({")") + kind + R"(":{"type":")" + type + R"(","id":")" + id + R"(","elements":[)" + body +
           "]" + (last ? R"(,"last":true)" : "") + "}}";
}

class FollowedListTest : public ::testing::TestWithParam<bool> {
protected:
    void tell(std::string const& json) {
        ASSERT_TRUE(m_service.answer(m_service.m_clients.back(),
                                     {orv::pps::Attribute("msg", "ui"), orv::pps::Attribute("dat", "json", json)}));
    }
    // Takes what the client got, plain or stamped by the test's parameter.
    bool follow() {
        auto const each = [this](ListEvent::Element const& element) {
            m_status[ListEvent::field(element, "id")] = ListEvent::field(element, "status");
        };
        if (!GetParam()) return m_list.follow(m_ui, each);
        for (auto const& reply : m_ui.takeStamped()) m_list.take(reply.json, each);
        return m_list.catchUp(m_ui);
    }
    std::size_t asked() const {
        std::size_t n = 0;
        for (auto const& received : m_service.m_received)
            n += received.dat == R"({"requestListAll":{"type":"message","id":"chat"}})";
        return n;
    }

    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    ScriptedService m_service{m_loop, path};
    UiClient m_ui{m_zeld.folder(), path, "ui"};
    FollowedList m_list{"message", "chat"};
    std::map<std::string, std::string> m_status;
};

TEST_P(FollowedListTest, AClientPurgedAsksForTheListAgainOnce) {
    LogFollower zeldLog(m_zeld.folder() + "/zeld.log");
    Script script;
    script.waitFor("the UI opens", [&] { return m_ui.open() && !m_service.m_clients.empty(); });
    script.step("its own list's elements only", [&] {
        tell(listMessage("listAdd", "message", "chat", elements(1, 2, "Sent")));
        tell(listMessage("listChange", "message", "other", elements(3, 3, "Sent")));
        tell(listMessage("listChange", "conversation", "chat", elements(4, 4, "Sent")));
    });
    script.waitFor("the client reads them", [&] {
        EXPECT_TRUE(follow());
        return m_status.size() >= 2;
    });
    script.step("the client does not read while the service tells it a flood of changes", [&] {
        EXPECT_EQ((std::map<std::string, std::string>{{"1", "Sent"}, {"2", "Sent"}}), m_status);
        EXPECT_EQ(0u, asked()) << "the first look asks nothing";
        for (int n = 1; n <= flood; ++n) tell(listMessage("listChange", "message", "chat", elements(n, n, "Sent")));
    });
    script.waitFor("zeld purges the client's queue", [&] { return zeldLog.holds("purging the queue of a reader"); });
    script.waitFor("the client hears the notice and asks for the list again", [&] {
        EXPECT_TRUE(follow());
        return asked() == 1;
    });
    script.step("the answer", [&] {
        EXPECT_EQ(1u, m_ui.purges());
        EXPECT_EQ(1u, m_list.purges());
        EXPECT_EQ(0u, m_list.reopens());
        EXPECT_LT(m_status.size(), std::size_t(flood)) << "the purge let some go";
        tell(R"({"listAll":{"type":"message","id":"chat"}})");
        // Chunks of 500 elements, each within a frame.
        for (int from = 1; from <= flood; from += 500)
            tell(listMessage("listChunk", "message", "chat", elements(from, from + 499, "Delivered"),
                             from + 500 > flood));
    });
    script.waitFor("every element as the answer shows it", [&] {
        EXPECT_TRUE(follow());
        std::size_t delivered = 0;
        for (auto const& [id, status] : m_status) delivered += status == "Delivered";
        return delivered == std::size_t(flood);
    });
    script.pause(200).step("asked once", [&] {
        EXPECT_TRUE(follow());
        EXPECT_EQ(1u, asked());
        EXPECT_EQ(1u, m_list.asked());
    });
    ASSERT_EQ("", script.run(m_loop, 120000));
}

INSTANTIATE_TEST_SUITE_P(Reads, FollowedListTest, ::testing::Values(false, true),
                         [](auto const& info) { return std::string(info.param ? "Stamped" : "Plain"); });

}  // namespace
