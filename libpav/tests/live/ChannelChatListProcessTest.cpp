// A channel chat between a follower and the owner: B follows A's channel and writes to it through
// B's core; the server relays it to A as the channels service does, and A's chat list of the channel
// shows the chat as active until three days after its last message, then as inactive.
#include "BubblePhonesTest.h"
#include "libpav/tests/ManualScheduler.h"
#include "pav/Channel.h"
#include "pav/ChannelManager.h"
#include "pav/Conversation.h"
#include "pav/Location.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/channels/ChannelChatListPage.h"
#include "pavui/channels/ChatAgeClock.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "testing/phone/PhoneWebServices.h"
#include "testing/server/ChannelRelay.h"

#include <QtCore/QDateTime>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::WebServices;
using pav::testing::phone::Service;

const QString st_channel = QStringLiteral("pavpim://channel/ex/C0FFEE");

class ChannelChatListProcessTest : public pav::test::BubblePhonesTest {
protected:
    ChannelChatListProcessTest() {
        m_web.route("POST", "/pavchannels/channelOwners", 201, "{}");
        m_web.route("POST", "/pavchannels/channels/", 201,
                    R"({"id":"C0FFEE","displayName":"Daily News","location":{"city":"Waterloo","country":"CA"}})");
        m_web.route("GET", "/pavchannels/channels/C0FFEE", 200,
                    R"({"id":"C0FFEE","location":{"city":"Waterloo"},"displayName":"Daily News"})");
        m_web.route("PUT", "/pavchannels/channels/C0FFEE/subscriptions/asserted", 200, "{}");
        m_web.serve(m_a);
        m_web.serve(m_b);
    }
    ~ChannelChatListProcessTest() override { delete m_chats.data(); }

    static pav::Channel channelOf(pav::ChannelManager& channels) {
        const auto list = channels.channelList();
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).fields().uri == st_channel) return list.at(i);
        return pav::Channel();
    }
    pav::ChannelManager& channelsOf(pav::test::ChatPhoneUi& ui) {
        return *ui.services->pavServices()->channelManager();
    }
    // Section headers and the chats as A's page lists them.
    QStringList shown() const {
        QStringList out;
        wm::rillwork::DataModel* model =
            m_chats ? m_chats->page()->findChild<wm::rillwork::ListView*>()->dataModel() : nullptr;
        for (int s = 0; model && s < model->childCount({}); ++s) {
            out << "[" + model->data({s}).toString() + "]";
            for (int i = 0; i < model->childCount({s}); ++i)
                out << model->data({s, i}).value<ChatsPageElement>().conversation().conversationUri();
        }
        return out;
    }

    pav::testing::phone::PhoneWebServices m_web;
    std::unique_ptr<pav::testing::server::ChannelRelay> m_relay;
    wm::rillwork::NavigationPane::ImmediateTransitions m_immediate;
    std::unique_ptr<wm::rillwork::NavigationPane> m_pane{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigation{new NavigationContext(m_pane.get())};
    SpActivityContext m_activity{new ActivityContext};
    QSharedPointer<pavtest::ManualScheduler> m_clock{new pavtest::ManualScheduler};
    QPointer<ChannelChatListPage> m_chats;
};

TEST_F(ChannelChatListProcessTest, AFollowersChatIsActiveForThreeDaysOnTheOwnersList) {
    QString chat;
    QString bChat;
    qint64 last = 0;
    QString aChat;
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A creates a channel; B follows it",
            [&] {
                m_relay = std::make_unique<pav::testing::server::ChannelRelay>(m_server);
                m_relay->route("C0FFEE", m_a.pin());
                pav::Location location;
                location.setCountry("CA");
                location.setCity("Waterloo");
                channelsOf(*m_uiA).createChannel("Daily News", "All the news", QString(), QString(), location,
                                                 QString(), QString(), QString(), QString(), QString(), QString(),
                                                 false, true, true, true, false);
                channelsOf(*m_uiB).subscribeByPin("c0ffee", pav::ChannelManager::ChannelPin, QString());
            },
            afterUiEvents([&] {
                return channelOf(channelsOf(*m_uiA)).status() == pav::ChannelCreationStatus::Created &&
                       channelOf(channelsOf(*m_uiB)).fields().isSubscriber &&
                       !channelOf(channelsOf(*m_uiB)).fields().ownerUri.isEmpty();
            }))
        .step(
            "B starts a chat with the channel",
            [&] {
                bChat = m_uiB->conversations->startChannelChat(channelOf(channelsOf(*m_uiB)).fields().ownerUri)
                            .conversationUri();
            },
            afterUiEvents([&] { return !bChat.isEmpty() && !m_uiB->conversations->isPendingConversation(bChat); }))
        .step(
            "B writes to the channel: the server relays it to A, the owner",
            [&] { m_uiB->conversations->sendTextMessage({bChat}, "about today's news", false); },
            [&] { return m_relay->relayed() == 1 && m_a.saw("about today's news"); })
        .step(
            "A's chat list of the channel shows the chat as active",
            [&] {
                m_clock->nowMs = QDateTime::currentMSecsSinceEpoch();
                m_chats = new ChannelChatListPage(st_channel, PageContext{m_navigation, m_activity, m_uiA->services},
                                                  QSharedPointer<NavigationCallbacks>::create(), m_clock);
                m_navigation->push(m_chats, true);
            },
            afterUiEvents([&] {
                aChat = shown().value(1);
                if (shown() != QStringList({"[active]", aChat}) || aChat.isEmpty()) return false;
                last = m_chats->page()
                           ->findChild<wm::rillwork::ListView*>()
                           ->dataModel()
                           ->data({0, 0})
                           .value<ChatsPageElement>()
                           .timestamp();
                return last > 0;
            }))
        .step(
            "exactly three days after the last message the chat is still active",
            [&] {
                m_clock->nowMs = (last + ChatAgeClock::st_activeSeconds) * 1000;
                m_clock->delay = 0;
                m_clock->running = true;
                m_clock->fire();
            },
            afterUiEvents([&] { return m_clock->running; }))
        .step(
            "one second later it is inactive",
            [&] {
                EXPECT_EQ(shown(), QStringList({"[active]", aChat}));
                m_clock->fire();
            },
            afterUiEvents([&] {
                return shown() == QStringList({"[Inactive]", aChat});
            }));
    ASSERT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
