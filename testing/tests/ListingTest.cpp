// The kit's listing of a UI list: asked for in turn, several pieces count in the same complete
// answer, whichever call read its last chunk; a change told to the UI asks again.
#include "testing/phone/Listing.h"

#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"
#include "testing/phone/UiClient.h"

#include <gtest/gtest.h>

#include <boost/optional/optional_io.hpp>

#include <poll.h>

#include <string>

namespace {

using pav::testing::Script;
using pav::testing::ScriptedService;
using pav::testing::phone::Listing;
using pav::testing::phone::UiClient;
using Count = boost::optional<std::size_t>;

char const* const path = "/pps/services/listingtest/ui";
char const* const request = R"({"requestListAll":{"type":"fileTransfer"}})";
char const* const chunk = R"({"listChunk":{"type":"fileTransfer")";
char const* const done = R"("status":"Done")";
char const* const aborted = R"("status":"Aborted")";

class ListingTest : public ::testing::Test {
protected:
    // The service tells the UI the text on its pipe once it got that many requests; done once the
    // client can read it.
    void tell(Script& script, std::string const& what, std::string const& text, std::size_t requests) {
        script.waitFor(what + ": the request", [this, requests] { return m_service.m_received.size() >= requests; })
            .step(
                what,
                [this, text] {
                    ASSERT_TRUE(
                        m_service.answer(m_service.m_clients.back(),
                                         {orv::pps::Attribute("msg", "ui"), orv::pps::Attribute("dat", "json", text)}));
                },
                [this] {
                    pollfd readable{m_ui.fd(), POLLIN, 0};
                    return ::poll(&readable, 1, 0) == 1;
                });
    }

    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    ScriptedService m_service{m_loop, path};
    UiClient m_ui{m_zeld.folder(), path, "ui"};
    Listing m_listing{request, chunk};
};

TEST_F(ListingTest, PiecesAskedInTurnCountInTheAnswerWhicheverCallReadItsEnd) {
    Script script;
    script.waitFor("the UI opens", [&] { return m_ui.open() && !m_service.m_clients.empty(); }).step("asked", [&] {
        EXPECT_EQ(Count(), m_listing.count(m_ui, done)) << "nothing answered yet";
    });
    tell(script, "the answer",
         std::string(chunk) + R"(,"elements":[{"id":"1",)" + done + R"(},{"id":"2",)" + done + R"(}],"last":true}})",
         1);
    script.step("the second piece's call reads the answer's last chunk: the first piece counts in it too", [&] {
        EXPECT_EQ(Count(0), m_listing.count(m_ui, aborted));
        EXPECT_EQ(Count(2), m_listing.count(m_ui, done));
        EXPECT_EQ(Count(2), m_listing.count(m_ui, done));
    });
    script.pause(200).step("nothing new: the answer still shows the list", [&] {
        EXPECT_EQ(Count(2), m_listing.count(m_ui, done));
        ASSERT_EQ(1u, m_service.m_received.size());
        EXPECT_EQ(request, m_service.m_received[0].dat);
    });
    tell(script, "a change told to the UI", R"({"listChange":{"type":"fileTransfer"}})", 1);
    script.step("it asks again, and shows the last complete answer meanwhile",
                [&] { EXPECT_EQ(Count(2), m_listing.count(m_ui, done)); });
    tell(script, "the first chunk", std::string(chunk) + R"(,"elements":[{"id":"1",)" + done + "}]}}", 2);
    tell(script, "the last chunk", std::string(chunk) + R"(,"elements":[{"id":"2",)" + aborted + R"(}],"last":true}})",
         2);
    // The first chunk left the pipe readable: the last one may come a moment later.
    script.waitFor("the last chunk is read", [&] { return m_listing.count(m_ui, aborted) == Count(1); });
    script.step("every chunk of the answer counts", [&] {
        EXPECT_EQ(Count(1), m_listing.count(m_ui, done));
        EXPECT_EQ(2u, m_service.m_received.size());
    });
    ASSERT_EQ("", script.run(m_loop));
}

}  // namespace
