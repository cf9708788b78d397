// The Channels tab on A, the owner, whose core's channels client talks to the web services' stand-in:
// a channel A creates lists under the owned channels, and a tap opens its summary page with the
// latest post, the number of posts and the last day's statistics the service counted; an owner
// profile the service refuses comes back from the core as "channelOwnerProfileUpdateError", which
// the tab tells in a toast.
#include "BubblePhonesTest.h"
#include "CoreLog.h"
#include "pav/Channel.h"
#include "pav/ChannelManager.h"
#include "pav/ChannelOwnerProfile.h"
#include "pav/ChannelOwnerProfileError.h"
#include "pav/GlobalsManager.h"
#include "pav/Location.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBanner.h"
#include "pavui/channels/ChannelPage.h"
#include "pavui/channels/ChannelSummaryPage.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"
#include "testing/phone/PhoneWebServices.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::WebServices;
using pav::testing::phone::Service;

class ChannelOwnerTabProcessTest : public pav::test::BubblePhonesTest {
protected:
    ChannelOwnerTabProcessTest() {
        // A's first channel registers A as an owner.
        m_web.route("POST", "/pavchannels/channelOwners", 201, "{}");
        m_web.route("POST", "/pavchannels/channels/", 201,
                    R"({"id":"C0FFEE","displayName":"Daily News","location":{"city":"Waterloo","country":"CA"}})");
        // The channel's record and, asked with its time range, the statistics counted in it.
        m_web.route("GET", "/pavchannels/channels/C0FFEE", 200,
                    R"({"id":"C0FFEE","displayName":"Daily News","subscriberCount":4,"postCount":2,"visitCount":9,)"
                    R"("metrics":[{"name":"SUBSCRIBE_COUNT"},{"name":"POST_COUNT"},{"name":"VISIT_COUNT"}]})");
        m_web.route("GET", "/pavchannels/channels/C0FFEE/feeds", 200,
                    R"([{"id":"p1","channelId":"C0FFEE","title":"Morning","content":"first","timePosted":100},)"
                    R"({"id":"p2","channelId":"C0FFEE","title":"Evening","content":"latest","timePosted":200}])");
        m_web.serve(m_a);
    }
    ~ChannelOwnerTabProcessTest() override { delete m_tab.data(); }

    pav::ChannelManager& channels() { return *m_uiA->services->pavServices()->channelManager(); }
    // The listed channel A created.
    pav::Channel created() {
        const auto list = channels().channelList();
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).fields().displayName == "Daily News") return list.at(i);
        return pav::Channel();
    }
    // Section keys and channel names as the tab's list shows them.
    QStringList shown() const {
        QStringList out;
        wm::rillwork::DataModel* model = m_tab && m_tab->listView() ? m_tab->listView()->dataModel() : nullptr;
        for (int s = 0; model && s < model->childCount({}); ++s) {
            out << "[" + model->data({s}).toString() + "]";
            for (int i = 0; i < model->childCount({s}); ++i)
                out << model->data({s, i}).value<pav::Channel>().fields().displayName;
        }
        return out;
    }
    ChannelSummaryPage* summary() const {
        wm::rillwork::Page* top = m_tab ? m_tab->navigationContext()->navigationPane()->top() : nullptr;
        return top ? top->findChild<ChannelSummaryPage*>() : nullptr;
    }
    QVariant tile(const char* name, const char* property) const {
        auto* container = summary()->page()->findChild<wm::rillwork::Container*>(QLatin1String(name));
        return container ? container->property(property) : QVariant();
    }

    pav::testing::phone::PhoneWebServices m_web;
    wm::rillwork::NavigationPane::ImmediateTransitions m_immediate;
    SpActivityContext m_activity{new ActivityContext};
    QPointer<ChannelPage> m_tab;
};

TEST_F(ChannelOwnerTabProcessTest, AOwnsAChannelAndOpensItsSummary) {
    QString chat;
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A's tab is built; A creates a channel",
            [&] {
                m_tab = new ChannelPage(m_uiA->services, m_activity, QSharedPointer<NavigationCallbacks>::create());
                m_tab->activate();
                pav::Location location;
                location.setCountry("CA");
                location.setCity("Waterloo");
                channels().createChannel("Daily News", "All the news", QString(), QString(), location, QString(),
                                         QString(), QString(), QString(), QString(), QString(), false, true, true, true,
                                         false);
            },
            afterUiEvents([&] {
                return shown() == QStringList({"[pav::Channel::Admin]", "Daily News"}) &&
                       created().status() == pav::ChannelCreationStatus::Created;
            }))
        .step(
            "a tap on the owned channel opens its summary",
            [&] {
                m_tab->listView()->trigger({0, 0});
                ASSERT_TRUE(summary());
            },
            afterUiEvents([&] {
                return tile("channelLiveTileTimeline", "nbUpdates").toInt() == 2 &&
                       !summary()->lastStatistics().isEmpty();
            }))
        .step("the summary shows the latest post, the post count and the last day's statistics", [&] {
            EXPECT_EQ(tile("channelLiveTileTimeline", "lastPostTitle").toString(), "Evening");
            EXPECT_EQ(tile("channelLiveTileTimeline", "lastPostContent").toString(), "latest");
            EXPECT_EQ(tile("channelLiveTileStats", "subscribers_val").toInt(), 4);
            EXPECT_EQ(tile("channelLiveTileStats", "posts_val").toInt(), 2);
            EXPECT_EQ(tile("channelLiveTileStats", "visitcount_val").toInt(), 9);
            bool lastDay = false;
            for (const auto& request : m_web.journal())
                lastDay = lastDay || (request.method == "GET" && request.path == "/pavchannels/channels/C0FFEE" &&
                                      request.query.find("timeRange=YESTERDAY_A") != std::string::npos);
            EXPECT_TRUE(lastDay);
        });
    ASSERT_EQ(run(script), "");
}

TEST_F(ChannelOwnerTabProcessTest, ARefusedOwnerProfileIsToldOnTheTab) {
    // The first update fails on the service, the second is not allowed.
    m_web.route("PUT", "/pavchannels/channelOwners/asserted", 500, "", 1);
    m_web.route("PUT", "/pavchannels/channelOwners/asserted", 401);
    QList<int> errors;
    QString chat;
    const auto update = [this](const char* name) {
        pav::ChannelOwnerProfile profile;
        profile.editFields().name = name;
        m_uiA->services->pavServices()->globalsManager()->setChannelOwnerProfile(profile);
    };
    const auto toast = [this] { return m_activity->currentToast() ? m_activity->currentToast()->body() : QString(); };
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A's tab is built; A gives an owner profile",
            [&] {
                m_tab = new ChannelPage(m_uiA->services, m_activity, QSharedPointer<NavigationCallbacks>::create());
                m_tab->activate();
                QObject::connect(m_uiA->services->pavServices()->globalsManager().data(),
                                 &pav::GlobalsManager::channelOwnerProfileError, m_tab.data(),
                                 [&](const pav::ChannelOwnerProfileError& error) { errors << error.error(); });
                update("Ann");
            },
            afterUiEvents([&] { return errors.size() == 1; }))
        .step(
            "the tab tells it; A tries again",
            [&] {
                EXPECT_EQ(toast(), "Could not update the profile. Please try again");
                wm::system::SystemToast::finish(m_activity->currentToast(), 4);
                update("Ann Lee");
            },
            afterUiEvents([&] { return errors.size() == 2 && !toast().isEmpty(); }));
    ASSERT_EQ(run(script), "");
    // A failure of the service is a network failure; a refusal the UI has no name for.
    EXPECT_EQ(errors, QList<int>({pav::OwnerProfileError::NetworkFailure, pav::OwnerProfileError::Unknown}));
    EXPECT_EQ(toast(), "Could not update the profile. Please try again");
    // The core makes the owner record once, for the first update.
    EXPECT_EQ(pav::test::occurrences(m_a.log(), "POST " + m_web.url("/pavchannels/channelOwners") + "]: Constructed"),
              1)
        << "the owner record is made once";
}

}  // namespace
}  // namespace pavui
