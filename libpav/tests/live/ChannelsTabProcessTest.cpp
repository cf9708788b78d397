// The Channels tab on B, whose core's channels client talks to the web services' stand-in: a channel
// followed by PIN shows under the followed section, a subscription the service refuses comes back as
// the tab's toast, and leaving the channel shows a toast naming it.
#include "BubblePhonesTest.h"
#include "libpav/tests/ShownToasts.h"
#include "pav/Channel.h"
#include "pav/ChannelManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBanner.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/channels/ChannelPage.h"
#include "pavui/channels/ChannelTimelinePage.h"
#include "pavui/channels/DiscoverChannelsActivity.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/system/SystemToast.h"
#include "testing/phone/PhoneWebServices.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::WebServices;
using pav::testing::phone::Service;

class ChannelsTabProcessTest : public pav::test::BubblePhonesTest {
protected:
    ChannelsTabProcessTest() {
        m_web.route("PUT", "/pavchannels/channels/C0FFEE/subscriptions/asserted", 200, "{}");
        m_web.route("DELETE", "/pavchannels/channels/C0FFEE/subscriptions/asserted", 200, "{}");
        m_web.route("GET", "/pavchannels/channels/C0FFEE", 200,
                    R"({"id":"C0FFEE","location":{"city":"Town"},"displayName":"Daily News"})");
        m_web.route("PUT", "/pavchannels/channels/BAD0/subscriptions/asserted", 500, "{}");
        m_web.serve(m_b);
    }
    ~ChannelsTabProcessTest() override {
        delete m_tab.data();
        pavtest::finishShownToasts();
    }
    pav::ChannelManager& channels() { return *m_uiB->services->pavServices()->channelManager(); }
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
    QString toast() const { return m_activity->currentToast() ? m_activity->currentToast()->body() : QString(); }

    pav::testing::phone::PhoneWebServices m_web;
    wm::rillwork::NavigationPane::ImmediateTransitions m_immediate;
    SpActivityContext m_activity{new ActivityContext};
    QPointer<ChannelPage> m_tab;
};

TEST_F(ChannelsTabProcessTest, BFollowsIsRefusedAndLeavesOnItsTab) {
    QString chat;
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "B's Channels tab shows that B has no channel",
            [&] {
                m_tab = new ChannelPage(m_uiB->services, m_activity, QSharedPointer<NavigationCallbacks>::create());
                m_tab->activate();
            },
            afterUiEvents([&] { return m_tab->page() && !m_tab->page()->property("unknownState").toBool(); }))
        .step(
            "B follows a channel by its PIN: it shows among the followed ones",
            [&] {
                EXPECT_TRUE(m_tab->page()->property("showEmptyContainer").toBool());
                channels().subscribeByPin(" c0ffee ", pav::ChannelManager::ChannelPin, QString());
            },
            afterUiEvents([&] {
                return shown() == QStringList({"[pav::Channel::Subscribed]", "Daily News"});
            }))
        .step(
            "a subscription the service refuses is the tab's toast",
            [&] {
                EXPECT_FALSE(m_tab->page()->property("showEmptyContainer").toBool());
                channels().subscribeByPin("bad0", pav::ChannelManager::ChannelPin, QString());
            },
            afterUiEvents([&] { return !toast().isEmpty(); }))
        .step(
            "B leaves the channel",
            [&] {
                EXPECT_EQ(toast(), "Error in subscribing, please try again");
                channels().leaveChannel("pavpim://channel/ex/C0FFEE");
            },
            afterUiEvents([&] { return toast().startsWith("You left"); }))
        .step("the toast names the channel left, which is gone from the tab", [&] {
            EXPECT_EQ(toast(), "You left the channel Daily News ");
            EXPECT_EQ(shown(), QStringList());
            bool left = false;
            for (const auto& request : m_web.journal())
                left = left || (request.method == "DELETE" &&
                                request.path == "/pavchannels/channels/C0FFEE/subscriptions/asserted");
            EXPECT_TRUE(left);
        });
    ASSERT_EQ(run(script), "");
}

TEST_F(ChannelsTabProcessTest, BScansAChannelCodeFollowsItAndOpensItsTimeline) {
    QString chat;
    QPointer<DiscoverChannelsActivity> discover;
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "B's tab is built; B opens the discover page and scans the channel's code",
            [&] {
                m_tab = new ChannelPage(m_uiB->services, m_activity, QSharedPointer<NavigationCallbacks>::create());
                m_tab->activate();
                m_tab->page()->findChild<wm::rillwork::AbstractActionItem*>("discoverChannelsAction")->trigger();
                discover = m_tab->navigationContext()->navigationPane()->top()->findChild<DiscoverChannelsActivity*>();
                ASSERT_TRUE(discover);
                discover->page()->findChild<wm::rillwork::AbstractActionItem*>("scanToJoinAction")->trigger();
                ASSERT_TRUE(discover->scanner());
                auto* detector =
                    discover->scanner()->root()->findChild<wm::rillwork::multimedia::BarcodeDetector*>("scanner");
                ASSERT_TRUE(detector);
                detector->detect("pavc:c0ffee;x,y?z");
            },
            afterUiEvents([&] {
                return shown() == QStringList({"[pav::Channel::Subscribed]", "Daily News"});
            }))
        .step("one subscription with the barcode join method; a tap opens the channel's timeline", [&] {
            EXPECT_FALSE(discover) << "the discover page closed after the scan";
            int subscriptions = 0;
            for (const auto& request : m_web.journal())
                if (request.method == "PUT" && request.path == "/pavchannels/channels/C0FFEE/subscriptions/asserted" &&
                    !request.body.empty()) {
                    ++subscriptions;
                    EXPECT_NE(request.body.find(R"("joinMethod":"barcode")"), std::string::npos) << request.body;
                }
            EXPECT_EQ(subscriptions, 1);
            m_tab->listView()->trigger({0, 0});
            auto* timeline = m_tab->navigationContext()->navigationPane()->top()->findChild<ChannelTimelinePage*>();
            EXPECT_TRUE(timeline);
        });
    ASSERT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
