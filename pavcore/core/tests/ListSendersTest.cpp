// The list senders of the server link: ranges and single elements of records to every UI client,
// nothing for an empty change, and the 64-bit global.
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/tests/StoreFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pav::test {
namespace {

using protocol::ListMessage;
using protocol::SendArgs;

class ListSendersTest : public StoreFixture {
protected:
    ListSendersTest()
        : m_ui([this](std::string const& text, std::string const& clientId) {
              m_sent.push_back(clientId + "|" + text);
          }) {}

    std::unique_ptr<data::Profile> loadProfile() {
        return std::make_unique<data::Profile>(
            database(), orv::pin::Pin(localPin), "PAV_P2P", "", "java-1", 0, [](std::string const&) { return true; },
            [](int) {}, std::vector<std::string>{}, [] {}, [](data::Profile const&) {});
    }

    std::vector<std::string> m_sent;
    core::UiVazozizur m_ui;
};

TEST_F(ListSendersTest, emptyChangesSendNothing) {
    std::vector<data::RemovedUri> const none;
    for (auto kind : {ListMessage::listAdd, ListMessage::listChange, ListMessage::listRemove})
        core::sendList(m_ui, kind, "profileBoxItem", none.begin(), none.end(), SendArgs());
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(ListSendersTest, removalsGoToEveryClientWithTheCallersListType) {
    std::vector<data::RemovedUri> const removed{
        data::RemovedUri("itemId", data::Uri(data::Uri::Type::ContactAppBoxItem, 7)),
        data::RemovedUri("itemId", data::Uri())};
    core::sendList(m_ui, ListMessage::listRemove, "profileBoxItem", removed.begin(), removed.end(), SendArgs());
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ(0u, m_sent[0].find("|{\"listRemove\":{\"type\":\"profileBoxItem\",\"elements\":[{\"itemId\":\""))
        << m_sent[0];
    EXPECT_NE(std::string::npos, m_sent[0].find(",{\"itemId\":null}]}}")) << m_sent[0];
}

TEST_F(ListSendersTest, singleElementsUseTheirClassesList) {
    auto const profile = loadProfile();
    core::sendListElement(m_ui, ListMessage::listChange, data::Profile::GlobalSetupState(*profile), SendArgs());
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ(
        "|{\"listChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"setupState\",\"value\":{\"state\":"
        "\"NotRequested\"}}]}}",
        m_sent[0]);

    // The whole profile: a header, then a chunk that ends the list.
    m_sent.clear();
    core::sendListElement(m_ui, ListMessage::listElements, *profile, SendArgs());
    ASSERT_EQ(2u, m_sent.size());
    EXPECT_EQ("|{\"listElements\":{\"type\":\"global\"}}", m_sent[0]);
    EXPECT_EQ(0u, m_sent[1].find("|{\"listChunk\":{\"type\":\"global\",\"elements\":[{\"name\":\"profile\","))
        << m_sent[1];
    EXPECT_NE(std::string::npos, m_sent[1].find("\"last\":true}}"));
}

TEST_F(ListSendersTest, int64GlobalsKeepSignAndRange) {
    struct Case {
        std::int64_t value;
        char const* element;
    } const cases[] = {
        {1, "{\"name\":\"defaultCategory\",\"value\":1}"},
        {-5, "{\"name\":\"defaultCategory\",\"value\":-5}"},
        {INT64_MAX, "{\"name\":\"defaultCategory\",\"value\":9223372036854775807}"},
        {INT64_MIN, "{\"name\":\"defaultCategory\",\"value\":-9223372036854775808}"},
    };
    for (auto const& c : cases) {
        std::string element;
        protocol::writeInt64Global("defaultCategory", c.value, element);
        EXPECT_EQ(c.element, element);
    }
    std::string element;
    protocol::writeInt64Global("a\"b", 2, element);
    EXPECT_EQ("{\"name\":\"a\\\"b\",\"value\":2}", element);
}

}  // namespace
}  // namespace pav::test
