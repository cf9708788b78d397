// The send operations of the UI request service: list messages, named replies, globals and the
// sparse temporary error, with their log lines.
#include "pavcore/core/core/UiVazozizur.h"

#include "platform/slog/SlogCapture.h"
#include "runtime/log/SlogHelper.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using protocol::ListMessage;
using protocol::SendArgs;

class UiVazozizurSendTest : public ::testing::Test {
protected:
    UiVazozizurSendTest()
        : m_threshold(orv::log::detail::SlogHelper::m_logThreshold),
          m_ui([this](std::string const& text, std::string const& clientId) {
              m_sent.push_back(clientId + " " + text);
          }) {
        orv::log::detail::setThreshold(5);
    }
    ~UiVazozizurSendTest() override { orv::log::detail::setThreshold(m_threshold); }

    int m_threshold;
    zel::slog::SlogCapture m_log;
    std::vector<std::string> m_sent;
    core::UiVazozizur m_ui;
};

SendArgs to(std::string const& clientId, char const* cookie = nullptr, char const* id = nullptr) {
    SendArgs args;
    args.clientId = clientId;
    if (cookie) args.cookie = std::string(cookie);
    if (id) args.id = std::string(id);
    return args;
}

TEST_F(UiVazozizurSendTest, EmptyRangesOfChangesSendNothing) {
    std::vector<std::string> const none;
    for (auto kind : {ListMessage::listAdd, ListMessage::listChange, ListMessage::listRemove})
        m_ui.sendList(kind, "contact", none.begin(), none.end(), to(""));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(m_log.records().empty());
    m_ui.sendList(ListMessage::sparseChange, "channelPost", none.begin(), none.end(), to("c2", "9", "4"));
    m_ui.sendList(ListMessage::listAll, "contact", none.begin(), none.end(), to("c2", "8"));
    EXPECT_EQ((std::vector<std::string>{
                  "c2 {\"sparseChange\":{\"type\":\"channelPost\",\"id\":\"4\",\"cookie\":\"9\",\"elements\":[]}}",
                  "c2 {\"listAll\":{\"type\":\"contact\",\"cookie\":\"8\"}}",
                  "c2 {\"listChunk\":{\"type\":\"contact\",\"elements\":[],\"last\":true}}"}),
              m_sent);
}

TEST_F(UiVazozizurSendTest, OneLogLineForAWholeListMessage) {
    std::vector<std::string> const elements{"{\"a\":1}"};
    m_ui.sendList(ListMessage::listAll, "contact", elements.begin(), elements.end(), to("c1", "7"));
    m_ui.sendList(ListMessage::listChange, "contact", elements.begin(), elements.end(), to(""));
    EXPECT_EQ((std::vector<std::string>{"pav::core::UiVazozizur: Send to=c1: \"listAll\" type=\"contact\" cookie=\"7\"",
                                        "pav::core::UiVazozizur: Send: \"listChange\" type=\"contact\""}),
              m_log.texts());
    ASSERT_EQ(3u, m_sent.size());
    EXPECT_EQ(0u, m_sent[0].rfind("c1 {\"listAll\"", 0));
    EXPECT_EQ(0u, m_sent[1].rfind("c1 {\"listChunk\"", 0));
    EXPECT_EQ(" {\"listChange\":{\"type\":\"contact\",\"elements\":[{\"a\":1}]}}", m_sent[2]);
}

TEST_F(UiVazozizurSendTest, NamedRepliesGlobalsAndErrors) {
    m_ui.sendBoolGlobal("hasNewInvite", true);
    m_ui.sendSparseError("channelPost", "GeneralFailure", to("c3"));
    m_ui.sendSparseError("channelPost", "AuthorizationFailure", to("c3", "5", "77"));
    m_ui.sendStreamError("av\"1", "c4");
    m_ui.sendTo("{\"x\":{}}", "x", "");
    EXPECT_EQ((std::vector<std::string>{
                  " {\"listChange\":{\"type\":\"global\",\"elements\":[{\"name\":\"hasNewInvite\",\"value\":true}]}}",
                  "c3 {\"sparseElements\":{\"type\":\"channelPost\",\"temporaryError\":\"GeneralFailure\"}}",
                  "c3 {\"sparseElements\":{\"type\":\"channelPost\",\"id\":\"77\",\"cookie\":\"5\","
                  "\"temporaryError\":\"AuthorizationFailure\"}}",
                  "c4 {\"streamError\":{\"id\":\"av\\\"1\"}}", " {\"x\":{}}"}),
              m_sent);
    EXPECT_EQ((std::vector<std::string>{"pav::core::UiVazozizur: Send: \"listChange\" type=\"global\"",
                                        "pav::core::UiVazozizur: Send to=c3: \"sparseElements\"",
                                        "pav::core::UiVazozizur: Send to=c3: \"sparseElements\"",
                                        "pav::core::UiVazozizur: Send to=c4: \"streamError\"",
                                        "pav::core::UiVazozizur: Send: \"x\""}),
              m_log.texts());
}

}  // namespace
}  // namespace pav::test
