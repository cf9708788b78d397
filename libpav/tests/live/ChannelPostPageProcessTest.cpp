// The post page on a phone whose core's channels client talks to the web services' stand-in: B
// follows a channel, opens its post as the core lists it, and opens the post's picture in the
// previewer from a readable temporary copy of what the stand-in served; hypes, takes the hype back
// and comments, the hype service answering behind its challenge with the identity token; the image
// manager gives the post's picture from the service.
#include "BubblePhonesTest.h"
#include "iface/ObservableTracker.h"
#include "pav/ChannelImageManager.h"
#include "pav/ChannelManager.h"
#include "pav/ImageDownloadManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/SmartTextArea.h"
#include "pavui/channels/ChannelPostCommentListItem.h"
#include "pavui/channels/ChannelViewPostPage.h"
#include "pavui/channels/channelCounts.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/trustCertificates.h"
#include "platform/system/InvokeManager.h"
#include "testing/Pictures.h"
#include "testing/phone/PhoneWebServices.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::WebServices;
using pav::testing::phone::PhoneWebServices;
using pav::testing::phone::Service;

const QString st_channel = "pavpim://channel/ex/C";
const char* const st_hypeToken = "ht";
const char* const st_hypeSecret = "hs";

class ChannelPostPageProcessTest : public pav::test::BubblePhonesTest {
protected:
    ChannelPostPageProcessTest() {
        m_picture = pav::testing::encodePicture(pav::testing::makePicture(40, 30), "png");
        routeChannel(true);
        m_web.serve(m_b);
        // B's UI, here in the test, downloads the post's picture from them as the phone's would.
        wm::rillwork::trustCertificates(QString::fromStdString(PhoneWebServices::authority()));
        // The identity service's tokens for the channels and hype clients, as often as they ask.
        std::string tokens;
        for (int i = 0; i < 12; ++i) tokens += "token-secret:" + std::string(st_hypeToken) + ":" + st_hypeSecret + ";";
        m_b.setServiceVariable("ZEL_WMID_OUTCOMES", tokens);
        wm::system::InvokeManager::reset();
    }
    ~ChannelPostPageProcessTest() override {
        delete m_page.data();
        wm::system::InvokeManager::reset();
    }
    // The channel, its post and the post's picture as the service serves them.
    void routeChannel(bool commentsEnabled) {
        WebServices::Route picture;
        picture.path = "/pictures/p1.png";
        picture.bytes = m_picture;
        m_web.route(picture);
        m_web.route("PUT", "/pavchannels/channels/C/subscriptions/asserted", 200, "{}");
        m_web.route("GET", "/pavchannels/channels/C", 200,
                    std::string(R"({"id":"C","displayName":"Bakery","location":{},"commentsEnabled":)") +
                        (commentsEnabled ? "true}" : "false}"));
        const std::string image =
            R"({\"url\":\")" + m_web.url("/pictures/p1.png") + R"(\",\"fullRes\":{\"x\":40,\"y\":30}})";
        m_web.route(
            "GET", "/pavchannels/channels/C/feeds", 200,
            R"([{"id":"p1","channelId":"C","title":"Fresh bread","content":"Today","timePosted":100,"image":")" +
                image + R"("}])");
        m_web.route("GET", "/pavchannels/channels/C/feeds/p1/comments", 200, "[]");
    }
    // The hype service's route behind its challenge, answered with the identity token.
    void routeTag(const std::string& method, const std::string& path, const std::string& body) {
        WebServices::Route tag;
        tag.method = method;
        tag.path = path;
        tag.body = body;
        tag.wmidDigest = WebServices::WmidDigest{
            "hype", "n1", "o1", PhoneWebServices::hypeSharedSecret(), st_hypeSecret, st_hypeToken, ""};
        m_web.route(tag);
    }
    bool journalled(const std::string& method, const std::string& path) {
        for (const auto& request : m_web.journal())
            if (request.method == method && request.path == path && request.header("X-Meadow-Authorization"))
                return true;
        return false;
    }
    // B follows the channel and opens its post.
    void openPost(pav::testing::Script& script, QString& chat) {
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
                    return m_posts->size() == 1 && channels().channel(st_channel).fields().commentsEnabled;
                }))
            .step(
                "B opens the post",
                [&] {
                    m_page = new ChannelViewPostPage(m_posts->at(0).id(), st_channel,
                                                     PageContext{SpNavigationContext(), m_activity, m_uiB->services});
                },
                afterUiEvents([&] { return view("titleText").toString() == "Fresh bread"; }));
    }
    pav::ChannelManager& channels() { return *m_uiB->services->pavServices()->channelManager(); }
    QVariant view(const char* property) const {
        QObject* post = m_page->page()->findChild<QObject*>("channelPostView");
        return post ? post->property(property) : QVariant();
    }
    // The comment texts of the rows the page's list shows.
    QStringList shownComments() const {
        QStringList texts;
        auto* list = m_page->page()->findChild<wm::rillwork::ListView*>("leadingVisualListView");
        if (!list) return texts;
        for (auto* row : list->rows())
            if (auto* item = qobject_cast<ChannelPostCommentListItem*>(row))
                texts << item->root()->property("commentText").toString();
        return texts;
    }

    PhoneWebServices m_web;
    std::string m_picture;
    SpActivityContext m_activity{new ActivityContext};
    QPointer<ChannelViewPostPage> m_page;
    pav::ChannelManager::PostList::Handle m_posts;
};

TEST_F(ChannelPostPageProcessTest, BOpensAPostAndViewsItsPicture) {
    QString chat;
    QString postId;
    pav::testing::Script script;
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
                m_page = new ChannelViewPostPage(postId, st_channel,
                                                 PageContext{SpNavigationContext(), m_activity, m_uiB->services});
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

TEST_F(ChannelPostPageProcessTest, BHypesUnhypesAndComments) {
    routeTag("PUT", "/tag/HYPED/C_p1", R"({"HYPED":[{"count":1}]})");
    routeTag("DELETE", "/tag/HYPED/C_p1", "{}");
    routeTag("POST", "/tag/count", R"({"READ":[{"count":3}],"COMMENT":[{"count":0}],"HYPED":[{"count":0}]})");
    QString chat;
    pav::testing::Script script;
    openPost(script, chat);
    script
        .step(
            "B hypes the post: the service counts it", [&] { m_page->handleHypeClicked(); }, afterUiEvents([&] {
                return journalled("PUT", "/tag/HYPED/C_p1") && view("hyped").toBool() &&
                       view("likeCount").toString() == channelCounts::hypes(1);
            }))
        .step(
            "B takes the hype back: the counts come again", [&] { m_page->handleHypeClicked(); }, afterUiEvents([&] {
                return journalled("DELETE", "/tag/HYPED/C_p1") && !view("hyped").toBool() &&
                       view("likeCount").toString() == channelCounts::hypes(0) &&
                       view("readCount").toString() == channelCounts::reads(3);
            }))
        .step(
            "B comments on the post: the service takes it and the count follows",
            [&] {
                // The counts now count the comment.
                m_web.reset();
                routeChannel(true);
                m_web.route("POST", "/pavchannels/channels/C/feeds/p1/comments", 201,
                            R"({"id":"k1","feedId":"p1","timePosted":200})");
                routeTag("POST", "/tag/count",
                         R"({"READ":[{"count":3}],"COMMENT":[{"count":1}],"HYPED":[{"count":0}]})");
                auto* input = m_page->page()->findChild<SmartTextArea*>("input");
                ASSERT_TRUE(input);
                input->setText("Lovely", false);
                m_page->onPostComment();
            },
            afterUiEvents([&] {
                return view("commentCount").toString() == channelCounts::comments(1) &&
                       shownComments() == QStringList{"Lovely"};
            }))
        .step("the service got the comment as typed", [&] {
            bool sent = false;
            for (const auto& request : m_web.journal())
                if (request.method == "POST" && request.path == "/pavchannels/channels/C/feeds/p1/comments")
                    sent = request.body.find("Lovely") != std::string::npos;
            EXPECT_TRUE(sent);
            delete m_page.data();
            m_posts.reset();
        });
    ASSERT_EQ(run(script), "");
}

TEST_F(ChannelPostPageProcessTest, CommentsSwitchedOffHideTheCommentInputOnceTheChangeArrives) {
    QString chat;
    pav::testing::Script script;
    openPost(script, chat);
    script
        .step("B's page takes comments",
              [&] {
                  auto* area = m_page->page()->findChild<wm::rillwork::Container*>("commentInputArea");
                  ASSERT_TRUE(area);
                  EXPECT_TRUE(area->isVisible());
              })
        .step(
            "the owner switched comments off; B's core syncs its channels when the window shows",
            [&] {
                m_web.reset();
                routeChannel(false);
                m_web.route("GET", "/pavchannels/subscribers/asserted/channels", 200, R"({"channels":["C"]})");
                ASSERT_TRUE(m_b.ui(Service::Core).request(R"({"windowState":{"state":"Visible"}})"));
            },
            afterUiEvents([&] {
                auto* area = m_page->page()->findChild<wm::rillwork::Container*>("commentInputArea");
                return !channels().channel(st_channel).fields().commentsEnabled && area && !area->isVisible() &&
                       !view("commentsEnabled").toBool();
            }))
        .step("the page left", [&] {
            delete m_page.data();
            m_posts.reset();
        });
    ASSERT_EQ(run(script), "");
}

// The pictures the image manager hands the pages: the post's, downloaded from the service for the
// size asked at the address the core lists for the post; the followed channel's, which the service
// gives none, the default without a download.
TEST_F(ChannelPostPageProcessTest, TheImageManagerShowsThePostsPictureFromTheService) {
    QString chat;
    QList<QSharedPointer<iface::ReadSet>> reads;
    QSize shown;
    // Read as a page reads it: what it read stays held.
    const auto postPicture = [&] {
        reads << iface::ObservableTracker::track([&] {
            const auto picture =
                m_uiB->services->pavServices()->channelImageManager()->postImage(st_channel, m_posts->at(0).id(), 100);
            shown = picture ? QSize(picture->width(), picture->height()) : QSize();
        });
        return shown == QSize(40, 30);
    };
    pav::testing::Script script;
    openPost(script, chat);
    script.waitFor("the post's picture comes from the service", afterUiEvents(postPicture))
        .step("the channel shows its default picture", [&] {
            bool fetched = false;
            for (const auto& request : m_web.journal()) fetched = fetched || request.path == "/pictures/p1.png";
            EXPECT_TRUE(fetched);
            pav::ChannelImageManager& images = *m_uiB->services->pavServices()->channelImageManager();
            const int downloads = images.downloads().downloader().pendingCount();
            EXPECT_TRUE(images.channelImage(st_channel));
            EXPECT_EQ(images.downloads().downloader().pendingCount(), downloads);
            delete m_page.data();
            m_posts.reset();
            reads.clear();
        });
    ASSERT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
