// The channel banners on a scripted core: the channel's name (its URI while unnamed), custom status
// and picture, where a tap leads for owner, subscriber and stranger, and the conversation banner of
// a channel chat on both sides, before and after the conversation is known and while somebody types.
#include "ChannelPagesSupport.h"

#include "pav/ChannelImageManager.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBanner.h"
#include "pavui/channels/ChannelConversationBanner.h"
#include "pavui/channels/ChannelProfileBanner.h"
#include "pavui/channels/ChannelProfilePage.h"
#include "pavui/channels/EditChannel.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>

#include <memory>

namespace pavui {
namespace {

const QString st_channel = "pavpim://channel/ex/C0FFEE12";
const QString st_chat = "pavpim://conversation/ch1";
const QString st_me = "pavpim://user/id/me";
const QString st_ann = "pavpim://user/id/a";

class ChannelBannersTest : public test::ChannelPagesTest {
protected:
    void TearDown() override {
        delete m_banner.data();
        delete m_conversationBanner.data();
        m_navigationPane.reset();
        iface::testing::turnLoop();
        ChannelPagesTest::TearDown();
    }
    static QJsonObject channel(const QString& name, bool owner, bool subscriber) {
        return {{"uri", st_channel},
                {"isOwner", owner},
                {"isSubscriber", subscriber},
                {"displayName", name},
                {"description", "Fresh <b>bread</b>"},
                {"customStatus", "open till 6"}};
    }
    ChannelProfileBanner* banner() {
        m_banner = new ChannelProfileBanner(PageContext{m_navigation, m_activity, m_services}, st_channel);
        iface::testing::turnLoop();
        return m_banner;
    }
    void me() {
        auto globals = m_services->pavServices()->globalsManager();
        globals->profile();
        deliver(QString(R"({"listAdd":{"type":"global","elements":[{"name":"profile","value":{"uri":"%1",)"
                        R"("displayName":"Me","personalMessage":"my own line"}}]}})")
                    .arg(st_me));
        ASSERT_TRUE(QTest::qWaitFor([&] { return globals->isMe(st_me) == 0; }, 5000));
    }
    // The channel chat as the core adds it, or lists it when the conversations were not listed yet.
    void chat(bool owner, const QStringList& participants) {
        const QJsonObject record{{"conversationUri", st_chat},
                                 {"participants", QJsonArray::fromStringList(participants)},
                                 {"isChannel", true},
                                 {"isChannelOwner", owner},
                                 {"channelUri", st_channel}};
        if (m_chatsListed)
            deliver(QString(R"({"listAdd":{"type":"conversation","elements":[%1]}})").arg(compact(record)));
        else
            deliverElement("conversation", record, m_chatsListed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return conversations().conversationPresence(st_chat) == 0; }, 5000));
        iface::testing::turnLoop();
    }
    void noChats() {
        conversations().conversationPresence(st_chat);
        deliver(R"({"listAll":{"type":"conversation"}})");
        deliver(R"({"listChunk":{"type":"conversation","elements":[],"last":true}})");
        m_chatsListed = true;
        ASSERT_TRUE(QTest::qWaitFor([&] { return conversations().conversationPresence(st_chat) == 1; }, 5000));
    }
    void typing(bool on) {
        deliver(QString(R"({"typingNotification":{"conversationUri":"%1","userUri":"%2","typing":%3}})")
                    .arg(st_chat, st_ann, on ? "true" : "false"));
        iface::testing::turnLoop();
    }
    ChannelConversationBanner* conversationBanner() {
        m_conversationBanner =
            new ChannelConversationBanner(st_chat, PageContext{m_navigation, m_activity, m_services});
        iface::testing::turnLoop();
        return m_conversationBanner;
    }
    pav::ConversationManager& conversations() { return *m_services->pavServices()->conversationManager(); }
    template <class T>
    T* topActivity() const {
        wm::rillwork::Page* top = m_navigationPane->top();
        return top ? qobject_cast<T*>(top->property("PROP_ACT").value<QPointer<Activity>>().data()) : nullptr;
    }
    static void tapBanner(ChannelProfileBanner* banner) {
        auto* tap = banner->findChild<wm::rillwork::TapHandler*>();
        ASSERT_NE(tap, nullptr);
        tap->tap();
    }

    wm::rillwork::NavigationPane::ImmediateTransitions m_immediate;
    std::unique_ptr<wm::rillwork::NavigationPane> m_navigationPane{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigation{new NavigationContext(m_navigationPane.get())};
    SpActivityContext m_activity{new ActivityContext};
    QPointer<ChannelProfileBanner> m_banner;
    QPointer<ChannelConversationBanner> m_conversationBanner;
    bool m_chatsListed = false;
};

TEST_F(ChannelBannersTest, TheProfileBannerShowsTheChannelsNameCustomStatusAndPicture) {
    knownChannel(channel("Bakery <i>Co</i>", false, true));
    ChannelProfileBanner* shown = banner();
    EXPECT_EQ(shown->innerBanner()->objectName(), "channelProfileBanner");
    EXPECT_EQ(test::labelText(shown, "name"), "Bakery <i>Co</i>");
    EXPECT_EQ(shown->findChild<wm::rillwork::Label*>("name")->textFormat(), wm::rillwork::TextFormat::Plain);
    EXPECT_EQ(test::labelText(shown, "description"), "open till 6") << "the custom status, not the description";
    // The channel has no picture of its own: the default channel picture, once its file loaded.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto picture = m_services->pavServices()->channelImageManager()->channelImage(st_channel);
            return picture && !picture->isNull() && shown->innerBanner()->avatar()->image() == *picture;
        },
        5000));

    changeChannel({{"uri", st_channel},
                   {"pin", "C0FFEE12"},
                   {"isSubscriber", true},
                   {"displayName", ""},
                   {"customStatus", "closed"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::labelText(shown, "description") == "closed"; }, 5000));
    EXPECT_EQ(test::labelText(shown, "name"), "C0FFEE12") << "an unnamed channel shows its PIN, never its URI";
}

TEST_F(ChannelBannersTest, TheLocalUsersProfileNeverShowsInTheChannelsBanner) {
    knownChannel(channel("Bakery", false, true));
    ChannelProfileBanner* shown = banner();
    me();
    iface::testing::turnLoop();
    EXPECT_EQ(test::labelText(shown, "name"), "Bakery");
    EXPECT_EQ(test::labelText(shown, "description"), "open till 6");
}

TEST_F(ChannelBannersTest, ATapOpensTheEditPageForTheOwnerAndTheProfileForASubscriber) {
    const struct {
        bool owner;
        bool subscriber;
        const char* opens;
    } cases[] = {{true, false, "edit"}, {false, true, "profile"}, {false, false, "nothing"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens);
        knownChannel(channel("Bakery", c.owner, c.subscriber));
        changeChannel(channel("Bakery", c.owner, c.subscriber));
        const int pages = m_navigationPane->count();
        tapBanner(banner());
        iface::testing::turnLoop();
        EXPECT_EQ(topActivity<EditChannel>() != nullptr, QLatin1String(c.opens) == "edit");
        EXPECT_EQ(topActivity<ChannelProfilePage>() != nullptr, QLatin1String(c.opens) == "profile");
        EXPECT_EQ(m_navigationPane->count(), pages + (QLatin1String(c.opens) == "nothing" ? 0 : 1));
        delete m_banner.data();
        m_navigationPane.reset(new wm::rillwork::NavigationPane);
        m_navigation.reset(new NavigationContext(m_navigationPane.get()));
    }
}

TEST_F(ChannelBannersTest, TheOwnersConversationBannerShowsTheSubscriberNeverTheLocalUser) {
    users({user(st_ann, "Ann", "2A3BC4D5")});
    changeUser({{"uri", st_ann}, {"displayName", "Ann"}, {"personalMessage", "at the beach"}});
    me();
    noChats();
    ChannelConversationBanner* shown = conversationBanner();
    EXPECT_EQ(shown->innerBanner(), nullptr) << "nothing while the chat is unknown";

    chat(true, {st_me, st_ann});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->innerBanner() != nullptr; }, 5000));
    iface::testing::turnLoop();
    EXPECT_EQ(shown->innerBanner()->objectName(), "channelChatBannerForOwner");
    EXPECT_EQ(test::labelText(shown, "name"), "Ann");
    EXPECT_EQ(test::labelText(shown, "description"), "at the beach");

    // The chat came late: the status line still follows the other side's typing.
    typing(true);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return test::labelText(shown, "description") == "is writing a message..."; }, 5000));
    typing(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::labelText(shown, "description") == "at the beach"; }, 5000));
}

TEST_F(ChannelBannersTest, ASubscribersConversationBannerShowsTheChannel) {
    knownChannel(channel("Bakery", false, true));
    chat(false, {"", "pavpim://user/id/owner"});
    ChannelConversationBanner* shown = conversationBanner();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->innerBanner() != nullptr; }, 5000));
    iface::testing::turnLoop();
    auto* inner = qobject_cast<ChannelProfileBanner*>(shown->innerBanner());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->objectName(), "channelChatBannerForSubscriber");
    EXPECT_EQ(inner->channelUri(), st_channel);
    EXPECT_EQ(test::labelText(shown, "name"), "Bakery");
    EXPECT_EQ(test::labelText(shown, "description"), "Fresh <b>bread</b>");

    typing(true);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return test::labelText(shown, "description") == "is writing a message..."; }, 5000));
    typing(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::labelText(shown, "description") == "Fresh <b>bread</b>"; }, 5000));
}

}  // namespace
}  // namespace pavui
