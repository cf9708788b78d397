// A channel's timeline on a follower's phone whose core's channels client talks to the web
// services' stand-in: B follows the channel by its code, the timeline shows the channel's posts;
// a post published while B reads further down comes as one push, one toast; back at the top the
// new post is the first row and is marked read.
#include "BubblePhonesTest.h"
#include "CoreLog.h"
#include "pav/ChannelManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/ApplicationStateMonitor.h"
#include "pavui/NavigationContext.h"
#include "pavui/UiServices.h"
#include "pavui/channels/ChannelTimelinePage.h"
#include "platform/pps/client.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"
#include "testing/phone/PhoneWebServices.h"

#include <QtCore/QPointer>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::WebServices;
using pav::testing::phone::Service;

const QString st_channel = "pavpim://channel/ex/CAFE01";
// The core's push application id (its default).
const char st_pushApp[] = "362-5qwz8e07t4Xu15m3kPvha9n6gb9x7ys0j4tc";

std::string feed(const std::string& id, int time) {
    return R"({"id":")" + id + R"(","channelId":"CAFE01","title":"Post )" + id + R"(","content":"text )" + id +
           R"(","timePosted":)" + std::to_string(time) + "}";
}

class ChannelTimelineStoryProcessTest : public pav::test::BubblePhonesTest {
protected:
    ChannelTimelineStoryProcessTest() {
        m_web.route("PUT", "/pavchannels/channels/CAFE01/subscriptions/asserted", 200, "{}");
        m_web.route("GET", "/pavchannels/channels/CAFE01", 200,
                    R"({"id":"CAFE01","displayName":"Bakery","description":"Fresh bread"})");
        m_web.route("GET", "/pavchannels/channels/CAFE01/feeds", 200,
                    "[" + feed("p2", 200) + "," + feed("p1", 100) + "]");
        for (auto* phone : {&m_a, &m_b}) m_web.serve(*phone);
    }
    ~ChannelTimelineStoryProcessTest() override { m_paneB.reset(); }

    pav::ChannelManager& channelsOnB() { return *m_uiB->services->pavServices()->channelManager(); }
    int webRequests(const std::string& method, const std::string& path, const std::string& piece) {
        int n = 0;
        for (const auto& request : m_web.journal())
            n += request.method == method && request.path == path && request.body.find(piece) != std::string::npos;
        return n;
    }
    // The channels service tells B's phone of a new post through the platform's push agent.
    void pushToB(const std::string& id, const std::string& payload) {
        m_b.useZeld();
        std::string escaped;
        for (char c : payload) escaped += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
        const std::string frame = R"(msg::push)"
                                  "\n"
                                  R"(dat:json:{"id":")" +
                                  id + R"(","headers":{"X-ORV-PUSH-SERVICE-ID":")" + st_pushApp + R"("},"data":")" +
                                  escaped + "\"}\n";
        const int fd = zel::pps::open("/pps/services/push/agent", O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL), ssize_t(frame.size()));
        ::close(fd);
    }
    int postsOnB() { return channelsOnB().channelPosts(st_channel)->size(); }
    int markAsReadRequestsOnB() { return pav::test::requestsLogged(m_b.log(), "channelMarkAsRead"); }
    static QStringList toasts() {
        QStringList bodies;
        for (wm::system::SystemToast* toast : wm::system::SystemToast::shownToasts()) bodies << toast->body();
        return bodies;
    }

    wm::rillwork::NavigationPane::ImmediateTransitions m_immediate;
    pav::testing::phone::PhoneWebServices m_web;
    std::unique_ptr<wm::rillwork::NavigationPane> m_paneB{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigationB{new NavigationContext(m_paneB.get())};
    SpActivityContext m_activityB{new ActivityContext};
};

TEST_F(ChannelTimelineStoryProcessTest, BReadsTheTimelineAndGetsOneToastForANewPost) {
    QString chat;
    QPointer<ChannelTimelinePage> timeline;
    pav::ChannelManager::PostList::Handle posts;
    // Opening the page may already have marked the channel read: which of its two post requests
    // the core answers first decides whether the posts come as new.
    int marksBeforePush = 0;
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "B follows the channel by its code",
            [&] { channelsOnB().subscribeByPin("CAFE01", pav::ChannelManager::Barcode, QString()); },
            afterUiEvents([&] {
                return webRequests("PUT", "/pavchannels/channels/CAFE01/subscriptions/asserted",
                                   R"("joinMethod":"barcode")") == 1 &&
                       channelsOnB().channel(st_channel).fields().isSubscriber;
            }))
        .step(
            "B's timeline shows the channel's posts",
            [&] {
                timeline =
                    new ChannelTimelinePage(st_channel, PageContext{m_navigationB, m_activityB, m_uiB->services}, {});
                m_navigationB->push(timeline, true);
                posts = channelsOnB().channelPosts(st_channel);
            },
            afterUiEvents([&] { return posts->size() == 2 && !channelsOnB().channel(st_channel).fields().hasNewPost; }))
        .step(
            "B reads further down; a new post is pushed",
            [&] {
                EXPECT_EQ(posts->at(0).title(), "Post p2");
                EXPECT_EQ(timeline->page()->property("channelName").toString(),
                          channelsOnB().channel(st_channel).fields().displayName);
                EXPECT_FALSE(timeline->page()->property("channelIsOwner").toBool());
                EXPECT_FALSE(timeline->page()->property("pendingPost").toBool());
                EXPECT_TRUE(toasts().isEmpty()) << toasts().join(" | ").toStdString();
                marksBeforePush = markAsReadRequestsOnB();
                m_uiB->services->uiServices()->applicationStateMonitor()->onFullscreen();
                timeline->scrollState()->setState(false, false, true, {1});
                timeline->scrollState()->setState(false, false, false, {1});
                pushToB("n-1", R"({"Feed":)" + feed("p3", 300) + "}");
            },
            afterUiEvents([&] {
                return posts->size() == 3 && toasts() == QStringList{"A new post was added"} &&
                       markAsReadRequestsOnB() > marksBeforePush &&
                       !channelsOnB().channel(st_channel).fields().hasNewPost;
            }))
        .step(
            "back at the top the new post is the first row and is marked read",
            [&] {
                EXPECT_EQ(posts->at(0).title(), "Post p3");
                timeline->scrollState()->setState(true, false, false, {0});
            },
            // The row read further down, then the new one.
            afterUiEvents([&] { return pav::test::requestsLogged(m_b.log(), "channelMarkPostsAsRead") == 2; }));
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(toasts(), QStringList{"A new post was added"}) << "one toast";
    posts.reset();
    m_paneB.reset();
    stopUis();
}

}  // namespace
}  // namespace pavui
