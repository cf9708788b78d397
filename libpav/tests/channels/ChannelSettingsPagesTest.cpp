// The owner's channel settings and statistics pages on a scripted core: switches following the
// record, one flag per change, commenting locked until the record changes; statistics shown from the
// opener or asked per range under a new cookie, answers to other requests ignored, missing keys 0.
#include "ChannelPagesSupport.h"
#include "ChannelStatsProperties.h"

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/channels/ChannelSettingsPage.h"
#include "pavui/channels/ChannelStatsPage.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>

#include <memory>

namespace pavui {
namespace {

const QString st_channel = "pavpim://channel/ex/0WNED001";

const auto& st_properties = pavtest::st_channelStatsProperties;

class ChannelSettingsPagesTest : public test::ChannelPagesTest {
protected:
    void TearDown() override {
        m_navigationPane.reset();
        delete m_settings.data();
        delete m_stats.data();
        iface::testing::turnLoop();
        ChannelPagesTest::TearDown();
    }
    static QJsonObject channel(bool chat, bool comments, bool moderation) {
        return {{"uri", st_channel},           {"isOwner", true},
                {"displayName", "Bakery"},     {"chatEnabled", chat},
                {"commentsEnabled", comments}, {"moderationOn", moderation}};
    }
    ChannelSettingsPage* settings(const QJsonObject& record) {
        knownChannel(record);
        requests();
        m_settings = new ChannelSettingsPage(st_channel, PageContext{m_navigation, m_activity, m_services});
        m_navigation->push(m_settings, true);
        iface::testing::turnLoop();
        return m_settings;
    }
    wm::rillwork::AbstractToggleButton* toggle(const char* name) const {
        return m_settings->page()->findChild<wm::rillwork::AbstractToggleButton*>(QLatin1String(name));
    }
    QVariantList switches() const {
        QVariantList shown;
        for (const char* p : {"chatWithMembers", "allowCommenting", "approveComments"})
            shown << m_settings->page()->property(p);
        for (const char* t : {"channelChatToggle", "allowCommentingToggle", "approveCommentsToggle"})
            shown << toggle(t)->isChecked();
        return shown;
    }
    // The flag changes sent: each one's element as compact JSON.
    QStringList flagChanges() {
        QStringList elements;
        for (const QString& request : allRequests()) {
            if (kind(request) != "requestListChange") continue;
            for (const QJsonValue& e : body(request)["elements"].toArray()) elements << compact(e.toObject());
        }
        return elements;
    }

    ChannelStatsPage* stats(const QHash<QString, int>& initial) {
        m_stats = new ChannelStatsPage(st_channel, PageContext{m_navigation, m_activity, m_services}, initial);
        return m_stats;
    }
    QList<int> shown() const {
        QList<int> values;
        for (const char* p : st_properties) values << m_stats->page()->property(p).toInt();
        return values;
    }
    wm::rillwork::DropDown* range() const {
        return m_stats->page()->findChild<wm::rillwork::DropDown*>("timeRangeDropDown");
    }
    // The statistics requests sent: "<time range> <cookie>".
    QStringList statsRequests() {
        QStringList asked;
        for (const QString& request : requests()) {
            if (kind(request) != "requestChannelStatistics") continue;
            EXPECT_EQ(body(request)["channelUri"].toString(), st_channel);
            asked << body(request)["timeRange"].toString() + " " + body(request)["cookie"].toString();
        }
        return asked;
    }
    void answer(const QString& cookie, int subscribers, int nfc) {
        deliver(QString(R"({"channelStatisticsResponse":{"channelUri":"%1","cookie":"%2","metrics":[)"
                        R"({"name":"SUBSCRIBE_","values":[{"name":"COUNT","value":%3}]},)"
                        R"({"name":"JOIN_METHOD_PC","values":[{"name":"NFC","value":%4}]}]}})")
                    .arg(st_channel, cookie)
                    .arg(subscribers)
                    .arg(nfc));
        iface::testing::turnLoop();
    }

    wm::rillwork::NavigationPane::ImmediateTransitions m_immediate;
    std::unique_ptr<wm::rillwork::NavigationPane> m_navigationPane{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigation{new NavigationContext(m_navigationPane.get())};
    SpActivityContext m_activity{new ActivityContext};
    QPointer<ChannelSettingsPage> m_settings;
    QPointer<ChannelStatsPage> m_stats;
};

TEST_F(ChannelSettingsPagesTest, TheSwitchesFollowTheRecordWithoutSendingAnything) {
    settings(channel(true, false, true));
    EXPECT_EQ(switches(), QVariantList({true, false, true, true, false, true}));
    changeChannel(channel(false, true, false));
    EXPECT_EQ(switches(), QVariantList({false, true, false, false, true, false}));
    EXPECT_TRUE(flagChanges().isEmpty());
}

TEST_F(ChannelSettingsPagesTest, EachToggleSendsOneChangeCarryingOnlyItsFlag) {
    settings(channel(false, false, false));
    const struct {
        const char* toggle;
        const char* element;
    } toggles[] = {{"channelChatToggle", R"({"chatEnabled":true,"uri":"%1"})"},
                   {"allowCommentingToggle", R"({"commentsEnabled":true,"uri":"%1"})"},
                   {"approveCommentsToggle", R"({"moderationOn":true,"uri":"%1"})"}};
    for (const auto& t : toggles) {
        toggle(t.toggle)->click();
        EXPECT_EQ(flagChanges(), QStringList{QString(t.element).arg(st_channel)}) << t.toggle;
    }
}

TEST_F(ChannelSettingsPagesTest, CommentingStaysLockedFromAChangeUntilTheRecordChanges) {
    settings(channel(false, true, false));
    wm::rillwork::AbstractToggleButton* commenting = toggle("allowCommentingToggle");
    ASSERT_TRUE(commenting->isEnabled());
    commenting->click();
    EXPECT_FALSE(commenting->isEnabled());
    commenting->click();
    EXPECT_EQ(flagChanges(), QStringList{QString(R"({"commentsEnabled":false,"uri":"%1"})").arg(st_channel)})
        << "a second change waits for the record";
    changeChannel(channel(false, false, false));
    EXPECT_TRUE(commenting->isEnabled());
    EXPECT_FALSE(commenting->isChecked());
    EXPECT_TRUE(flagChanges().isEmpty());
}

TEST_F(ChannelSettingsPagesTest, InitialStatisticsShowWithoutARequestMissingKeysAsZero) {
    requests();
    stats({{"SUBSCRIBE_COUNT", 12}, {"JOIN_METHOD_PCPUSHEDINVITATION", 40}, {"UNKNOWN", 5}});
    iface::testing::turnLoop();
    QList<int> expected;
    for (int i = 0; i < 17; ++i) expected << 0;
    expected[0] = 12;
    expected[16] = 40;
    EXPECT_EQ(shown(), expected);
    EXPECT_TRUE(statsRequests().isEmpty());
}

TEST_F(ChannelSettingsPagesTest, EachRangeAsksUnderANewCookieAndOnlyItsAnswerShows) {
    requests();
    stats({});
    QStringList asked = statsRequests();
    ASSERT_EQ(asked.size(), 1) << "no initial statistics: asked at once";
    EXPECT_TRUE(asked[0].startsWith("LastDay {"));
    QStringList cookies{asked[0].section(' ', 1)};
    const struct {
        int index;
        const char* range;
    } ranges[] = {{1, "LastWeek"}, {2, "Last4Weeks"}, {3, "LastMonth"}, {-1, "LastDay"}, {0, "LastDay"}};
    for (const auto& r : ranges) {
        range()->setSelectedIndex(r.index);
        asked = statsRequests();
        ASSERT_EQ(asked.size(), 1) << r.range;
        EXPECT_EQ(asked[0].section(' ', 0, 0), r.range);
        EXPECT_FALSE(cookies.contains(asked[0].section(' ', 1))) << "a new cookie each time";
        cookies << asked[0].section(' ', 1);
    }
    answer("another page's cookie", 1, 1);
    answer(cookies[2], 2, 2);
    EXPECT_EQ(shown().value(0), 0) << "answers to other or older requests are ignored";
    answer(cookies.last(), 30, 4);
    EXPECT_EQ(shown().value(0), 30);
    EXPECT_EQ(shown().value(7), 4);
    EXPECT_EQ(m_stats->lastStats().value("JOIN_METHOD_PCNFC"), 4);
}

}  // namespace
}  // namespace pavui
