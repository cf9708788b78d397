// The owner's summary page over a scripted core: the latest post and the number of posts on the
// timeline tile, the last day's statistics (only the answers to its own request), the delete action
// only for a failed creation, and the pages it opens.
#include "channels/ChannelTimelineSupport.h"

#include "pav/ChannelImageManager.h"
#include "pavui/ProfileBanner.h"
#include "pavui/channels/ChannelChatListPage.h"
#include "pavui/channels/ChannelProfileBanner.h"
#include "pavui/channels/ChannelSettingsPage.h"
#include "pavui/channels/ChannelStatsPage.h"
#include "pavui/channels/ChannelSummaryPage.h"
#include "pavui/channels/ChannelTimelinePage.h"
#include "pavui/invitations/ChannelComposeInvite.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>

namespace pavui {
namespace {

using wm::rillwork::AbstractActionItem;
using wm::rillwork::Container;

class ChannelSummaryPageTest : public test::ChannelTimelineTest {
protected:
    void TearDown() override {
        delete m_page.data();
        ChannelTimelineTest::TearDown();
    }
    void open(const QJsonObject& channel) {
        knownChannel(channel);
        setChannel(channel);
        requests();
        m_page = new ChannelSummaryPage(st_channel, PageContext{m_navigation, m_activity, m_services}, openers());
        m_navigation->push(m_page, true);
        iface::testing::turnLoop();
    }
    Container* tile(const char* name) const { return m_page->page()->findChild<Container*>(QLatin1String(name)); }
    QVariant timeline(const char* property) const { return tile("channelLiveTileTimeline")->property(property); }
    QVariant stats(const char* property) const { return tile("channelLiveTileStats")->property(property); }
    QString imageShown() const {
        const QVariant value = timeline("lastPostImage");
        if (value.userType() != qMetaTypeId<wm::rillwork::Image>())
            return QStringLiteral("no image: ") + value.typeName();
        const wm::rillwork::Image image = value.value<wm::rillwork::Image>();
        return image.isNull() ? QStringLiteral("empty") : image.source().toString();
    }
    void answerStatistics(const QString& cookie, const QJsonArray& values) {
        const QJsonObject answer{{"channelUri", st_channel},
                                 {"cookie", cookie},
                                 {"metrics", QJsonArray{QJsonObject{{"name", ""}, {"values", values}}}}};
        deliver(QString(R"({"channelStatisticsResponse":%1})").arg(compact(answer)));
        iface::testing::turnLoop();
    }
    static QJsonObject value(const char* name, int number) { return {{"name", name}, {"value", number}}; }
    void tap(const char* name) { tile(name)->findChild<wm::rillwork::TapHandler*>()->tap(); }

    QPointer<ChannelSummaryPage> m_page;
};

TEST_F(ChannelSummaryPageTest, TheTimelineTileShowsTheLatestPostAndTheCount) {
    open(record(true));
    posts({});
    EXPECT_EQ(timeline("nbUpdates").toInt(), 0);
    EXPECT_FALSE(timeline("lastPostTitle").isValid() && !timeline("lastPostTitle").toString().isEmpty());
    EXPECT_EQ(imageShown(), "no image: ") << "nothing written without posts";

    posts({post("p3", false, "Fresh <b>rolls</b>"), post("p2"), post("p1")});
    EXPECT_EQ(timeline("nbUpdates").toInt(), 3);
    EXPECT_EQ(timeline("lastPostTitle").toString(), "Fresh <b>rolls</b>");
    EXPECT_EQ(timeline("lastPostContent").toString(), "Text of p3");
    EXPECT_EQ(imageShown(), "empty") << "the latest post has no picture";

    QJsonObject pictured = post("p4");
    pictured.insert("images", QJsonArray{QJsonObject{{"url", "https://127.0.0.1:1/p4.png"}, {"width", 720}}});
    posts({pictured, post("p3"), post("p2"), post("p1")});
    EXPECT_EQ(timeline("nbUpdates").toInt(), 4);
    EXPECT_EQ(timeline("lastPostTitle").toString(), "Title p4");
    const pav::ChannelImageManager::ImagePtr managed =
        m_services->pavServices()->channelImageManager()->postImage(st_channel, "p4", 720);
    EXPECT_TRUE(timeline("lastPostImage").value<wm::rillwork::Image>() == (managed ? *managed : wm::rillwork::Image()))
        << "the image manager's picture";
}

TEST_F(ChannelSummaryPageTest, TheLastDaysStatisticsOfItsOwnRequestFillTheTile) {
    open(record(true));
    const QStringList sent = ofKind(requests(), "requestChannelStatistics");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(body(sent[0])["channelUri"].toString(), st_channel);
    EXPECT_EQ(body(sent[0])["cookie"].toString(), st_channel);
    EXPECT_EQ(m_page->lastStatistics(), (QHash<QString, int>()));

    answerStatistics("{other-page}", {value("SUBSCRIBE_COUNT", 99)});
    EXPECT_EQ(stats("subscribers_val").toInt(), 0) << "an answer to another page's request";
    EXPECT_TRUE(m_page->lastStatistics().isEmpty());

    answerStatistics(st_channel, {value("SUBSCRIBE_COUNT", 12), value("POST_COUNT", 3)});
    EXPECT_EQ(stats("subscribers_val").toInt(), 12);
    EXPECT_EQ(stats("posts_val").toInt(), 3);
    EXPECT_EQ(stats("visitcount_val").toInt(), 0) << "a missing count is 0";
    EXPECT_EQ(m_page->lastStatistics(), (QHash<QString, int>{{"SUBSCRIBE_COUNT", 12}, {"POST_COUNT", 3}}));
}

TEST_F(ChannelSummaryPageTest, TheStatisticsTileOpensTheStatisticsWithTheLastAnswer) {
    open(record(true));
    tap("channelLiveTileStats");
    ASSERT_EQ(m_navigationPane->count(), 2);
    ASSERT_TRUE(topPage()->findChild<ChannelStatsPage*>());
    EXPECT_TRUE(topPage()->findChild<ChannelStatsPage*>()->lastStats().isEmpty()) << "opened before any answer";
    answerStatistics(st_channel, {value("VISIT_COUNT", 4)});
    tap("channelLiveTileStats");
    ASSERT_EQ(m_navigationPane->count(), 3);
    EXPECT_EQ(topPage()->findChild<ChannelStatsPage*>()->lastStats(), (QHash<QString, int>{{"VISIT_COUNT", 4}}));
}

// The service keeps an own channel once made: the page offers Delete only while its creation has
// failed, as the channel's record says now, and a follower's Unsubscribe.
TEST_F(ChannelSummaryPageTest, OnlyAFailedCreationCanBeDeleted) {
    const struct {
        bool owner;
        int status;
        const char* title;
    } cases[] = {{true, 2, nullptr}, {true, 1, nullptr}, {true, 3, "Delete"}, {false, 2, "Unsubscribe"}};
    for (const auto& c : cases) {
        open(record(c.owner, c.status));
        const QStringList actions = offered(m_page->page());
        EXPECT_EQ(actions.contains("Delete") || actions.contains("Unsubscribe"), c.title != nullptr) << c.status;
        if (c.title) {
            EXPECT_TRUE(actions.contains(c.title)) << actions.join(", ").toStdString();
        } else {
            EXPECT_FALSE(m_page->page()->findChild<AbstractActionItem*>("deleteChannelAction"))
                << "nothing of it shows";
        }
        delete m_page.data();
    }
    // Being made, then failed: Delete comes, and removes the channel.
    open(record(true, 1));
    EXPECT_FALSE(offered(m_page->page()).contains("Delete"));
    changeChannel(record(true, 3));
    ASSERT_TRUE(offered(m_page->page()).contains("Delete")) << offered(m_page->page()).join(", ").toStdString();
    changeChannel(record(true, 2));
    EXPECT_FALSE(offered(m_page->page()).contains("Delete")) << "made after all";
    changeChannel(record(true, 3));
    const int pages = m_navigationPane->count();
    requests();
    m_page->page()->findChild<AbstractActionItem*>("deleteChannelAction")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_navigationPane->count() == pages - 1; }, 5000));
    const QStringList sent = ofKind(requests(), "requestListRemove");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(body(sent[0])["elements"].toArray()[0].toObject()["uri"].toString(), st_channel);
}

TEST_F(ChannelSummaryPageTest, TheTimelineTileOpensTheTimelineAndInviteTheSheet) {
    open(record(true));
    tap("channelLiveTileTimeline");
    ASSERT_EQ(m_navigationPane->count(), 2);
    auto* timelinePage = topPage()->findChild<ChannelTimelinePage*>();
    ASSERT_TRUE(timelinePage);
    EXPECT_EQ(timelinePage->channelUri(), st_channel);
    m_page->page()->findChild<AbstractActionItem*>("inviteAction")->trigger();
    EXPECT_TRUE(m_page->inviteSheet());
    EXPECT_TRUE(tile("channelProfileBanner")->findChild<ChannelProfileBanner*>());

    const struct {
        const char* what;
        std::function<void()> act;
        std::function<bool(wm::rillwork::Page*)> opened;
    } openers[] = {
        {"settings", [&] { m_page->page()->findChild<AbstractActionItem*>("channelSettingsAction")->trigger(); },
         [](wm::rillwork::Page* p) { return p->findChild<ChannelSettingsPage*>() != nullptr; }},
        {"chats", [&] { tap("channelLiveTileChat"); },
         [](wm::rillwork::Page* p) { return p->findChild<ChannelChatListPage*>() != nullptr; }},
    };
    for (const auto& o : openers) {
        const int pages = m_navigationPane->count();
        o.act();
        ASSERT_EQ(m_navigationPane->count(), pages + 1) << o.what;
        EXPECT_TRUE(o.opened(topPage())) << o.what;
    }
}

}  // namespace
}  // namespace pavui
