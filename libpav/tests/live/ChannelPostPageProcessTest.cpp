// The post page on a phone whose core's channels client talks to the web services' stand-in: B
// follows a channel, opens its post as the core lists it, and opens the post's picture in the
// previewer from a readable temporary copy of what the stand-in served.
#include "BubblePhonesTest.h"
#include "pav/ChannelManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/ChannelViewPostPage.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/system/InvokeManager.h"
#include "testing/Pictures.h"
#include "testing/webservices/WebServices.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::WebServices;
using pav::testing::phone::Service;

const QString st_channel = "pavpim://channel/ex/C";

class ChannelPostPageProcessTest : public pav::test::BubblePhonesTest {
protected:
    ChannelPostPageProcessTest() {
        m_picture = pav::testing::encodePicture(pav::testing::makePicture(40, 30), "png");
        WebServices::Route picture;
        picture.path = "/pictures/p1.png";
        picture.bytes = m_picture;
        m_web.route(picture);
        m_web.route("PUT", "/pavchannels/channels/C/subscriptions/asserted", 200, "{}");
        m_web.route("GET", "/pavchannels/channels/C", 200,
                    R"({"id":"C","displayName":"Bakery","commentsEnabled":true})");
        const std::string image =
            R"({\"url\":\")" + m_web.url("/pictures/p1.png") + R"(\",\"fullRes\":{\"x\":40,\"y\":30}})";
        m_web.route(
            "GET", "/pavchannels/channels/C/feeds", 200,
            R"([{"id":"p1","channelId":"C","title":"Fresh bread","content":"Today","timePosted":100,"image":")" +
                image + R"("}])");
        m_web.route("GET", "/pavchannels/channels/C/feeds/p1/comments", 200, "[]");
        m_b.addConfig(Service::Core, m_web.channelsConfig());
        wm::system::InvokeManager::reset();
    }
    ~ChannelPostPageProcessTest() override {
        delete m_page.data();
        wm::system::InvokeManager::reset();
    }
    pav::ChannelManager& channels() { return *m_uiB->services->pavServices()->channelManager(); }
    QVariant view(const char* property) const {
        QObject* post = m_page->page()->findChild<QObject*>("channelPostView");
        return post ? post->property(property) : QVariant();
    }

    WebServices m_web;
    std::string m_picture;
    SpActivityContext m_activity{new ActivityContext};
    QPointer<ChannelViewPostPage> m_page;
    pav::ChannelManager::PostList::Handle m_posts;
};

TEST_F(ChannelPostPageProcessTest, BOpensAPostAndViewsItsPicture) {
    QString chat;
    QString postId;
    orv::test::Script script;
    openChat(script, chat);
    script
        .step(
            "B follows the channel and its posts come",
            [&] {
                QString cookie;
                channels().subscribe(st_channel, pav::ChannelManager::Uri, cookie);
                m_posts = channels().channelPosts(st_channel);
            },
            afterUiEvents([&] {
                if (m_posts->size() == 0) m_posts = channels().refreshChannel(st_channel);
                return m_posts->size() == 1 && channels().channel(st_channel).uri() == st_channel;
            }))
        .step(
            "B opens the post",
            [&] {
                postId = m_posts->at(0).id();
                m_page =
                    new ChannelViewPostPage(postId, st_channel, SpNavigationContext(), m_activity, m_uiB->services);
            },
            afterUiEvents([&] { return view("titleText").toString() == "Fresh bread"; }))
        .step(
            "the picture opens in the previewer", [&] { m_page->handleViewPictureAction(); },
            afterUiEvents([&] { return wm::system::InvokeManager::invocations().size() == 1; }))
        .step("the previewer got a readable copy of what was served", [&] {
            const wm::system::InvokeRequest sent = wm::system::InvokeManager::invocations().last();
            EXPECT_EQ(sent.target(), "sys.pictures.card.previewer");
            QFile copy(sent.uri().toLocalFile());
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), QByteArray::fromStdString(m_picture));
            delete m_page.data();
            m_posts.reset();
        });
    ASSERT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
