// Clearing message history and removing conversations through the UI requests, on a phone whose
// sends are recorded.
#include "pavcore/core/data/Location.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "platform/slog/SlogCapture.h"
#include "protocol/bits/TleReader.h"
#include "protocol/orv_im/ConfLeave.h"
#include "protocol/orv_im/Deserializer.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

namespace im = orv::orv_im;

class ConversationHistoryTest : public MasterDbFixture {
protected:
    void SetUp() override {
        PhoneOptions options;
        options.transport = false;
        options.uiOverStore = true;
        m_a = std::make_unique<Phone>(m_loop, m_library, m_dir.file("a.db"), m_config, "0a000001", options);
        m_bId = m_a->addContact("0b000002", "Bea");
        m_cId = m_a->addContact("0c000003", "Cid");
    }
    // The one-to-one chat with the user, holding two texts and a shared location; its URI text.
    std::string chatWith(long long userId, char const* uri) {
        data::User const user(*m_a->database, userId);
        std::unique_ptr<data::Participant> remote;
        data::Conversation const chat =
            data::Conversation::openOneToOne(*m_a->database, user, data::Conversation::ChatType::Contact,
                                             data::Uri(data::Uri::Type::Conversation, uri), &remote);
        data::TextMessage(*m_a->database, chat, *remote, true, data::TextMessage::Type::Text, "hi", 1);
        data::TextMessage(*m_a->database, chat, *remote, true, data::TextMessage::Type::Text, "there", 2);
        data::Location const where =
            data::Location::create(*m_a->database, "1.5", "2.5", {}, {}, {}, {}, {}, {}, {}, {});
        data::TextMessage(*m_a->database, chat, *remote, true, data::TextMessage::Type::Location, "", where.id);
        return chat.uri->text();
    }
    long long messagesOf(std::string const& uri) {
        return m_a->number(
            "select count(*) from TextMessages where ConversationId = (select ConversationId from Conversations "
            "where 'pavpim://conversation/' || UriId = '" +
            uri + "')");
    }
    // Each UI text cut after its list type.
    std::vector<std::string> lists() const {
        std::vector<std::string> out;
        for (auto const& text : m_a->uiSent) {
            auto const type = text.find("\"type\":\"");
            if (type == std::string::npos) continue;
            out.push_back(text.substr(0, text.find('"', type + 8) + 1));
        }
        return out;
    }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<Phone> m_a;
    long long m_bId = 0;
    long long m_cId = 0;
    zel::slog::SlogCapture m_log;
};

TEST_F(ConversationHistoryTest, clearingOneConversation) {
    std::string const withB = chatWith(m_bId, "withb");
    std::string const withC = chatWith(m_cId, "withc");
    std::string const unknown = data::Uri(data::Uri::Type::Conversation, "gone").text();
    std::string const user = data::Uri(data::Uri::Type::User, m_bId).text();
    m_a->uiSent.clear();
    m_a->ui.receive("ui", "{\"clearMessageHistory\":{\"conversationUris\":[\"" + user + "\",\"" + unknown + "\",\"" +
                              withB + "\",7]}}");
    EXPECT_EQ(0, messagesOf(withB));
    EXPECT_EQ(3, messagesOf(withC));
    EXPECT_EQ(1, m_a->number("select count(*) from Locations"));
    EXPECT_TRUE(m_log.contains("Invalid conversation URI=" + user + " while clearing conversations; ignoring"));
    EXPECT_TRUE(m_log.contains("Invalid conversation URI=7 while clearing conversations: "));
    // The unknown URI leaves the UI at once; then the cleared chat, then its location.
    EXPECT_EQ((std::vector<std::string>{"{\"listRemove\":{\"type\":\"conversation\"",
                                        "{\"listChange\":{\"type\":\"conversation\"",
                                        "{\"listRemove\":{\"type\":\"location\""}),
              lists());
    EXPECT_EQ("{\"listRemove\":{\"type\":\"conversation\",\"elements\":[{\"conversationUri\":\"" + unknown + "\"}]}}",
              m_a->uiSent[0]);
    EXPECT_NE(std::string::npos, m_a->uiSent[1].find("\"numMessages\":\"0\""));

    // An empty list clears nothing and sends no list message.
    m_a->uiSent.clear();
    m_a->ui.receive("ui", "{\"clearMessageHistory\":{\"conversationUris\":[]}}");
    EXPECT_TRUE(lists().empty());
    EXPECT_EQ(3, messagesOf(withC));
}

TEST_F(ConversationHistoryTest, clearingAllRemovesHiddenChatsAndEveryLocation) {
    data::Profile::Update keep;
    keep.keepChatHistory = true;
    ASSERT_TRUE(m_a->profile->save(keep));
    std::string const withB = chatWith(m_bId, "withb");
    std::string const withC = chatWith(m_cId, "withc");
    // Kept history: the removed chat is hidden with its messages.
    m_a->ui.receive("ui", "{\"requestListRemove\":{\"type\":\"conversation\",\"elements\":[{\"conversationUri\":\"" +
                              withB + "\"}]}}");
    EXPECT_EQ(2, m_a->number("select count(*) from Conversations"));
    EXPECT_EQ(6, m_a->number("select count(*) from TextMessages"));
    EXPECT_THROW(data::Conversation::lookupByUri(*m_a->database, data::Uri::parse(withB)), data::not_found);
    m_a->uiSent.clear();
    m_a->ui.receive("ui", "{\"clearMessageHistory\":{}}");
    EXPECT_EQ(1, m_a->number("select count(*) from Conversations"));
    EXPECT_EQ(0, m_a->number("select count(*) from TextMessages"));
    EXPECT_EQ(0, m_a->number("select count(*) from Locations"));
    EXPECT_EQ((std::vector<std::string>{"{\"listChange\":{\"type\":\"conversation\"",
                                        "{\"listRemove\":{\"type\":\"location\""}),
              lists());
    EXPECT_NE(std::string::npos, m_a->uiSent[0].find(withC));
}

TEST_F(ConversationHistoryTest, removingAConferenceTellsItsMembersOnce) {
    data::Profile::Update keep;
    keep.keepChatHistory = true;
    ASSERT_TRUE(m_a->profile->save(keep));
    std::string const conference = data::Uri(data::Uri::Type::Conversation, "team").text();
    m_a->ui.receive("ui", "{\"startConference\":{\"conversationUri\":\"" + conference + "\",\"invitees\":[\"" +
                              data::Uri(data::Uri::Type::User, m_bId).text() + "\"]}}");
    std::string const withC = chatWith(m_cId, "withc");
    m_a->sends.clear();
    m_a->uiSent.clear();
    std::string const elements = "[{\"conversationUri\":\"" + conference + "\"},{\"conversationUri\":\"" + withC +
                                 "\"},{\"conversationUri\":\"" + conference + "\"},{\"conversationUri\":7}]";
    m_a->ui.receive("ui", "{\"requestListRemove\":{\"type\":\"conversation\",\"elements\":" + elements + "}}");
    // The conference is deleted in spite of the kept history, the chat hidden.
    EXPECT_EQ(1, m_a->number("select count(*) from Conversations"));
    EXPECT_EQ(0, m_a->number("select count(*) from Conversations where UriId is not null"));
    ASSERT_EQ(1u, m_a->sends.size());
    EXPECT_EQ(std::vector<std::string>{"0b000002"}, m_a->sends[0].out.pins);
    std::string const& frame = m_a->sends[0].frame;
    im::Deserializer const decoded(frame.data(), frame.data() + frame.size());
    char const* position = decoded.payloadBegin();
    EXPECT_EQ(im::ConfLeave::st_typeCode, orv::bits::TleReader(position, decoded.payloadEnd()).type);
    // Every element but the malformed one is echoed, the second removal of the conference too.
    ASSERT_FALSE(m_a->uiSent.empty());
    EXPECT_EQ("{\"listRemove\":{\"type\":\"conversation\",\"elements\":[{\"conversationUri\":\"" + conference +
                  "\"},{\"conversationUri\":\"" + withC + "\"},{\"conversationUri\":\"" + conference + "\"}]}}",
              m_a->uiSent[0]);
    EXPECT_TRUE(m_log.contains("Ignoring conversation remove: "));
}

}  // namespace
}  // namespace pav::test
