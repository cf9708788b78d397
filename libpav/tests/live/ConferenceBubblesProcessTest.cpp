// The conference event bubbles on three phones' cores: A starts a conference with B and C; A's
// bubbles tell whom it invited, B's and C's who was already in the chat, the names sorted.
#include "ChatPhoneUi.h"
#include "QtSteps.h"
#include "ThreeChatPhonesTest.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pavui/LocaleManager.h"
#include "pavui/bubbles/ConfInvitedMessage.h"
#include "pavui/bubbles/ConfWeJoinedMessage.h"
#include "platform/rillwork/ListView.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::test::ChatPhoneUi;
using pav::testing::phone::CorePhone;
using pav::testing::phone::Service;

class ConferenceBubblesProcessTest : public pav::test::ThreeChatPhonesTest {
protected:
    ConferenceBubblesProcessTest() : ThreeChatPhonesTest(8644) {}

    // The conference on a phone's UI, if it came.
    static QString conference(ChatPhoneUi& ui) {
        const pav::ConversationManager::Conversations all = ui.conversations->conversations();
        for (int i = 0; i < all.size(); ++i)
            if (all.at(i).isConference() && !ui.conversations->isPendingConversation(all.at(i).conversationUri()))
                return all.at(i).conversationUri();
        return QString();
    }
    // The texts of the conference event bubbles of a list, top down.
    static QStringList events(BubbleList* list) {
        QStringList texts;
        if (!list) return texts;
        for (wm::rillwork::VisualNode* node : list->listView()->rows()) {
            wm::rillwork::CustomControl* bubble = qobject_cast<ConfInvitedMessage*>(node);
            if (!bubble) bubble = qobject_cast<ConfWeJoinedMessage*>(node);
            if (bubble && bubble->root()) texts << bubble->root()->property("inviteMessageValue").toString();
        }
        return texts;
    }
};

// The server lists both sides of a contact together: a core ignores what a peer not on its list
// sends, so a contact added on one side first may keep the name it was added with.
TEST_F(ConferenceBubblesProcessTest, EachPhoneTellsWhoIsInTheConference) {
    std::vector<BubbleList*> lists(3, nullptr);
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b, &m_c}, {Service::Core});
    pav::testing::phone::setUpPhones(script, m_server, {&m_a, &m_b, &m_c});
    script
        .step(
            "A with B, then A with C",
            [this] {
                ASSERT_TRUE(pav::testing::phone::addContactPair(m_server, m_a, "Al", m_b, "Bea"));
                ASSERT_TRUE(pav::testing::phone::addContactPair(m_server, m_a, "Al", m_c, "Cy"));
            },
            [this] {
                return m_a.saw("\"type\":\"contact\"") && m_b.saw("\"type\":\"contact\"") &&
                       m_c.saw("\"type\":\"contact\"");
            })
        .step(
            "each phone's UI, then B with C",
            [this] {
                for (CorePhone* phone : {&m_a, &m_b, &m_c}) m_uis.push_back(std::make_unique<ChatPhoneUi>(*phone));
                ASSERT_TRUE(pav::testing::phone::addContactPair(m_server, m_b, "Bea", m_c, "Cy"));
            },
            afterUiEvents([this] {
                return m_uis[0]->loaded() && m_uis[1]->loaded() && m_uis[2]->loaded() && named(0, first, "Bea") &&
                       named(0, second, "Cy") && named(1, first, "Al") && named(1, second, "Cy") &&
                       named(2, first, "Al") && named(2, second, "Bea");
            }))
        .step(
            "A starts a conference with B and C",
            [this] {
                m_uis[0]->conversations->startConference({first, second});
            },
            afterUiEvents([this] {
                return !conference(*m_uis[0]).isEmpty() && !conference(*m_uis[1]).isEmpty() &&
                       !conference(*m_uis[2]).isEmpty();
            }))
        .step(
            "each phone's bubbles",
            [&] {
                for (int i = 0; i < 3; ++i) lists[i] = m_uis[i]->open(conference(*m_uis[i]));
            },
            afterUiEvents([&] {
                return events(lists[0]).size() == 2 && events(lists[1]).size() == 1 && events(lists[2]).size() == 1;
            }));
    ASSERT_EQ(run(script), "");
    QStringList onA = events(lists[0]);
    onA.sort();
    EXPECT_EQ(onA, QStringList({"<html>You invited <b>Bea</b> to the chat</html>",
                                "<html>You invited <b>Cy</b> to the chat</html>"}));
    EXPECT_EQ(events(lists[1]), QStringList({"<html><b>Al,Cy</b> are already in the chat</html>"}));
    EXPECT_EQ(events(lists[2]), QStringList({"<html><b>Al,Bea</b> are already in the chat</html>"}));
    stopUisAndPhones();
}

}  // namespace
}  // namespace pavui
