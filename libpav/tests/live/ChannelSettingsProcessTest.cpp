// A channel owner's settings and statistics pages on a phone whose core's channels client talks to
// the web services' stand-in: each switch sends one change carrying only its flag, and the
// statistics page shows the service's seventeen values for the last day, week and four weeks.
#include "BubblePhonesTest.h"
#include "libpav/tests/ChannelStatsProperties.h"
#include "pav/ChannelManager.h"
#include "pav/Location.h"
#include "pavui/ActivityContext.h"
#include "pavui/channels/ChannelSettingsPage.h"
#include "pavui/channels/ChannelStatsPage.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "testing/phone/PhoneWebServices.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::WebServices;
using pav::testing::phone::Service;

const QString st_channel = "pavpim://channel/ex/C0FFEE";
const std::string st_path = "/pavchannels/channels/C0FFEE";

const auto& st_properties = pavtest::st_channelStatsProperties;

class ChannelSettingsProcessTest : public pav::test::BubblePhonesTest {
protected:
    ChannelSettingsProcessTest() {
        m_web.route("POST", "/pavchannels/channelOwners", 201, "{}");
        m_web.route("PUT", "/pavchannels/channelOwners/asserted", 200, R"({"name":"Ann Owner"})");
        m_web.route("POST", "/pavchannels/channels/", 201,
                    R"({"id":"C0FFEE","displayName":"Daily News","location":{"city":"Waterloo","country":"CA"}})");
        m_web.serve(m_a);
    }
    ~ChannelSettingsProcessTest() override {
        delete m_settings.data();
        delete m_stats.data();
    }

    pav::ChannelManager& channels() const { return *m_uiA->services->pavServices()->channelManager(); }
    pav::Channel channel() const { return channels().channel(st_channel); }
    // The bodies of the channel's updates, as JSON.
    QList<QJsonObject> updates() {
        QList<QJsonObject> out;
        for (const auto& request : m_web.journal())
            if (request.method == "PUT" && request.path == st_path && !request.body.empty())
                out << QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        return out;
    }
    // The time ranges the statistics were asked for (the client may send a request twice).
    QStringList asked() {
        QStringList ranges;
        for (const auto& request : m_web.journal())
            if (request.method == "GET" && request.path == st_path &&
                request.query.find("includeStats=true") != std::string::npos)
                ranges << QString::fromStdString(request.query).section("timeRange=", 1).section('&', 0, 0);
        ranges.removeDuplicates();
        return ranges;
    }
    // From now on the service answers the statistics with the seventeen values from first on; the
    // journal starts again.
    void serveStatistics(int first) {
        QString joins;
        const char* const methods[] = {"BARCODE", "NFC",           "CHANNELPIN",      "SOCIALINVITATION",
                                       "SEARCH",  "PROMOTEDPOST",  "PROMOTEDCHANNEL", "FEATUREDCHANNEL",
                                       "URI",     "PUSHEDCHANNEL", "PUSHEDINVITATION"};
        for (int i = 0; i < 11; ++i)
            joins += QString(R"(%1{"name":"%2","values":[%3]})").arg(i ? "," : "").arg(methods[i]).arg(first + 6 + i);
        const QString body =
            QString(R"({"id":"C0FFEE","subscriberCount":%1,"postCount":%2,"visitCount":%3,"metrics":[)"
                    R"({"name":"SUBSCRIBE_COUNT"},{"name":"POST_COUNT"},{"name":"VISIT_COUNT"},)"
                    R"({"name":"COMMENT_ENGAGEMENT_PC","values":[%4]},{"name":"HYPE_ENGAGEMENT_PC","values":[%5]},)"
                    R"({"name":"VISIT_ENGAGEMENT_PC","values":[%6]},{"name":"JOIN_METHOD_PC","values":[%7]}]})")
                .arg(first)
                .arg(first + 1)
                .arg(first + 2)
                .arg(first + 3)
                .arg(first + 4)
                .arg(first + 5)
                .arg(joins);
        m_web.reset();
        m_web.route("GET", st_path, 200, body.toStdString());
    }
    // From now on the service answers updates with the channel holding these settings; the journal
    // starts again.
    void serveUpdate(bool chat, bool comments, bool moderation) {
        m_web.reset();
        const QString body =
            QString(R"({"id":"C0FFEE","displayName":"Daily News","location":{"city":"Waterloo",)"
                    R"("country":"CA"},"chatEnabled":%1,"commentsEnabled":%2,"moderationOn":%3})")
                .arg(chat ? "true" : "false", comments ? "true" : "false", moderation ? "true" : "false");
        m_web.route("PUT", st_path, 200, body.toStdString());
    }
    QList<int> shown() const {
        QList<int> values;
        for (const char* p : st_properties) values << m_stats->page()->property(p).toInt();
        return values;
    }
    static QList<int> from(int first) {
        QList<int> values;
        for (int i = 0; i < 17; ++i) values << first + i;
        return values;
    }
    void click(const char* toggle) {
        auto* button = m_settings->page()->findChild<wm::rillwork::AbstractToggleButton*>(toggle);
        ASSERT_NE(button, nullptr) << toggle;
        ASSERT_TRUE(button->isEnabled()) << toggle;
        button->click();
    }

    pav::testing::phone::PhoneWebServices m_web;
    SpActivityContext m_activity{new ActivityContext};
    QPointer<ChannelSettingsPage> m_settings;
    QPointer<ChannelStatsPage> m_stats;
};

TEST_F(ChannelSettingsProcessTest, TheOwnersSwitchesAndStatistics) {
    QString chat;
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A creates a channel with chat and comments on, moderation off",
            [&] {
                const pav::Location waterloo(QString(), QString(), QString(), QString(), QString(), QString(),
                                             QString(), "CA", QString(), "Waterloo", QString(), QString());
                channels().createChannel("Daily News", "All the news", QString(), QString(), waterloo, QString(),
                                         QString(), QString(), QString(), QString(), QString(), false, true, true, true,
                                         false);
            },
            afterUiEvents([&] {
                return channel().status() == pav::ChannelCreationStatus::Created && channel().fields().chatEnabled;
            }))
        .step(
            "A opens the settings page: the switches show the channel's settings",
            [&] {
                m_settings = new ChannelSettingsPage(st_channel,
                                                     PageContext{SpNavigationContext(), m_activity, m_uiA->services});
            },
            afterUiEvents([&] {
                return m_settings->page()->property("chatWithMembers").toBool() &&
                       m_settings->page()->property("allowCommenting").toBool();
            }))
        .step(
            "chat off",
            [&] {
                serveUpdate(false, true, false);
                click("channelChatToggle");
            },
            afterUiEvents([&] { return !channel().fields().chatEnabled && updates().size() == 1; }))
        .step(
            "commenting off",
            [&] {
                EXPECT_EQ(updates(), QList<QJsonObject>{QJsonObject({{"chatEnabled", false}})});
                serveUpdate(false, false, false);
                click("allowCommentingToggle");
            },
            afterUiEvents([&] {
                return !channel().fields().commentsEnabled && updates().size() == 1 &&
                       !m_settings->page()->property("allowCommenting").toBool();
            }))
        .step(
            "approval of comments on",
            [&] {
                EXPECT_EQ(updates(), QList<QJsonObject>{QJsonObject({{"commentsEnabled", false}})});
                EXPECT_TRUE(m_settings->page()->findChild<wm::rillwork::Control*>("allowCommentingToggle")->isEnabled())
                    << "commenting unlocks with the changed record";
                serveUpdate(false, false, true);
                click("approveCommentsToggle");
            },
            afterUiEvents([&] {
                return channel().fields().moderationOn && updates().size() == 1 &&
                       m_settings->page()->property("approveComments").toBool();
            }))
        .step(
            "each change carried only its flag; A opens the statistics page",
            [&] {
                EXPECT_EQ(updates(), QList<QJsonObject>{QJsonObject({{"moderationOn", true}})});
                serveStatistics(100);
                m_stats = new ChannelStatsPage(st_channel,
                                               PageContext{SpNavigationContext(), m_activity, m_uiA->services}, {});
            },
            afterUiEvents([&] { return shown() == from(100); }))
        .step(
            "the last week",
            [&] {
                EXPECT_EQ(asked(), QStringList{"YESTERDAY_A"});
                serveStatistics(200);
                m_stats->page()->findChild<wm::rillwork::DropDown*>("timeRangeDropDown")->setSelectedIndex(1);
            },
            afterUiEvents([&] { return shown() == from(200); }))
        .step(
            "the last four weeks",
            [&] {
                EXPECT_EQ(asked(), QStringList{"LAST_7_DAYS_A"});
                serveStatistics(300);
                m_stats->page()->findChild<wm::rillwork::DropDown*>("timeRangeDropDown")->setSelectedIndex(2);
            },
            afterUiEvents([&] { return shown() == from(300); }))
        .step("the range asked last", [&] { EXPECT_EQ(asked(), QStringList{"LAST_4_WEEKS_A"}); });
    ASSERT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
