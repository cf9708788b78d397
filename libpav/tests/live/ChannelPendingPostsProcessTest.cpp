// Posting to an owned channel on a phone whose core's channels client talks to the web services'
// stand-in: A writes a post with a title, a text and a picture; the pending posts page shows it on its
// way until the service takes it and it joins A's post list. An upload the service fails shows the
// failure; retry sends only the failed post again and it is published; cancel drops a failed one.
#include "BubblePhonesTest.h"
#include "iface/FilteredList.h"
#include "pav/ChannelManager.h"
#include "pav/FileSystemManager.h"
#include "pav/Location.h"
#include "pavui/ActivityContext.h"
#include "pavui/SmartTextArea.h"
#include "pavui/channels/ChannelPendingPostsPage.h"
#include "pavui/channels/ChannelPostListItem.h"
#include "pavui/channels/ComposeChannelUpdate.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "testing/phone/PhoneWebServices.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::WebServices;
using pav::testing::phone::Service;

const QString st_channel = "pavpim://channel/ex/C0FFEE";
const std::string st_upload = "/media/arbor/FlashPutFile";
const std::string st_feed = "/pavchannels/channels/C0FFEE/feeds/";

class ChannelPendingPostsProcessTest : public pav::test::BubblePhonesTest {
protected:
    ChannelPendingPostsProcessTest() {
        m_web.route("POST", "/pavchannels/channelOwners", 201, "{}");
        m_web.route(
            "POST", "/pavchannels/channels/", 201,
            R"({"id":"C0FFEE","displayName":"Daily News","location":{"country":"CA"},"mediaStorageAttrs":{"url":")" +
                m_web.url("/media") + R"(","authHeader":"Bearer media"}})");
        m_web.route("GET", "/pavchannels/channels/C0FFEE/feeds", 200, "[]");
        const std::string stored = R"({"loginResults":{"result":0,"publishresult":{"code":200}}})";
        // The first upload is taken, the second fails, the retry is taken and the rest fail.
        WebServices::Route taken;
        taken.method = "POST";
        taken.path = st_upload;
        taken.body = stored;
        taken.times = 1;
        m_web.route(taken);
        WebServices::Route failing = taken;
        failing.status = 500;
        failing.body = "{}";
        m_web.route(failing);
        m_web.route(taken);
        m_web.route("POST", st_upload, 500, "{}");
        // Each post the service takes gets an id of its own.
        for (const char* id : {"P1", "P2", "P3", "P4"}) {
            WebServices::Route post;
            post.method = "POST";
            post.path = st_feed;
            post.status = 201;
            post.body = std::string(R"({"id":")") + id + R"(","channelId":"C0FFEE","timePosted":1700000000000})";
            post.times = 1;
            m_web.route(post);
        }
        // A's core may read the pictures the UI stages in its own home.
        m_web.serve(m_a);
        m_a.addConfig(Service::Core, "fileTransfer.transmit.directory = " +
                                         pav::FileSystemManager::transferDirectory().toStdString() + "/\n");
    }
    ~ChannelPendingPostsProcessTest() override {
        delete m_compose.data();
        delete m_page.data();
        m_posts.reset();
    }

    pav::ChannelManager& channels() { return *m_uiA->services->pavServices()->channelManager(); }
    // The listed channel.
    pav::Channel channel() {
        const pav::ChannelManager::Channels list = channels().channelList();
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).uri() == st_channel) return list.at(i);
        return pav::Channel();
    }
    int requests(const std::string& method, const std::string& path) {
        int n = 0;
        for (const auto& request : m_web.journal()) n += request.method == method && request.path == path;
        return n;
    }
    // The titles on A's post list.
    QStringList postTitles() {
        QStringList titles;
        for (int i = 0; m_posts && i < m_posts->size(); ++i) titles << m_posts->at(i).title();
        return titles;
    }
    QStringList rowStates() {
        QStringList states;
        auto* list = m_page ? m_page->page()->findChild<wm::rillwork::ListView*>("listView") : nullptr;
        if (!list) return states;
        for (wm::rillwork::VisualNode* node : list->rows()) {
            auto* row = qobject_cast<ChannelPostListItem*>(node);
            states << row->rowProperty("titleText").toString() +
                          (row->rowProperty("failedPost").toBool() ? " failed" : " sending");
        }
        return states;
    }
    bool inProgress() { return m_page && m_page->page()->property("postInProgress").toBool(); }
    // A writes a post with a picture and sends it.
    void compose(const QString& title, const QString& text) {
        m_compose = new ComposeChannelUpdate(st_channel, m_uiA->services, m_activity);
        m_compose->titleField()->textArea()->type(title);
        m_compose->contentField()->textArea()->type(text);
        QImage image(48, 48, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = write(title + ".png", QByteArray());
        ASSERT_TRUE(image.save(path, "PNG"));
        m_compose->handlePictureCropped(path);
        m_compose->sheet()->findChild<wm::rillwork::AbstractActionItem*>("sendAction")->trigger();
    }
    // Retry and Delete Failed are offered once the page counts a failed post.
    bool offered(const char* action) {
        return m_page->page()->findChild<wm::rillwork::AbstractActionItem*>(action)->isEnabled();
    }
    void trigger(const char* action) {
        m_page->page()->findChild<wm::rillwork::AbstractActionItem*>(action)->trigger();
    }

    pav::testing::phone::PhoneWebServices m_web;
    SpActivityContext m_activity{new ActivityContext};
    QPointer<ComposeChannelUpdate> m_compose;
    QPointer<ChannelPendingPostsPage> m_page;
    pav::ChannelManager::PostList::Handle m_posts;
    QStringList m_arrived;
    int m_feedPosts = 0;
};

TEST_F(ChannelPendingPostsProcessTest, AOwnerPostsRetriesAndCancels) {
    QString chat;
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "A creates a channel",
            [&] {
                pav::Location place;
                place.setCountry("CA");
                channels().createChannel("Daily News", "All the news", "", "", place, "", "", "", "", "", "", false,
                                         true, true, true, false);
            },
            afterUiEvents([&] { return channel().status() == pav::ChannelCreationStatus::Created; }))
        .step(
            "A opens the pending posts page and holds the channel's posts",
            [&] {
                m_posts = channels().channelPosts(st_channel);
                const ChannelPendingPostsPage::PendingPosts mine =
                    iface::filter(ChannelPendingPostsPage::PendingPosts(channels().pendingPosts()),
                                  [](const pav::PendingChannelPost& p) { return p.channelUri() == st_channel; });
                m_page =
                    new ChannelPendingPostsPage(PageContext{SpNavigationContext(), m_activity, m_uiA->services}, mine);
                // What the rows showed as each post arrived.
                auto* list = m_page->page()->findChild<wm::rillwork::ListView*>("listView");
                QObject::connect(list->dataModel(), &wm::rillwork::DataModel::itemAdded,
                                 [this](const QVariantList&) { m_arrived << rowStates().join(", "); });
            },
            afterUiEvents([&] { return requests("GET", "/pavchannels/channels/C0FFEE/feeds") > 0; }))
        .step(
            "A sends a post with a title, a text and a picture: it is on its way",
            [&] { compose("Morning", "Sunny all day"); },
            afterUiEvents([&] { return rowStates().isEmpty() && postTitles() == QStringList({"Morning"}); }))
        .step(
            "it arrived on its way, then the service took it: it left the pending list and joined A's posts; the "
            "next upload fails",
            [&] {
                EXPECT_EQ(m_arrived, QStringList({"Morning sending"}));
                EXPECT_FALSE(inProgress());
                EXPECT_EQ(m_page->page()->property("numPendingPost").toInt(), 0);
                EXPECT_EQ(requests("POST", st_upload), 1);
                EXPECT_GE(requests("POST", st_feed), 1);
                m_feedPosts = requests("POST", st_feed);
                compose("Noon", "Clouds");
            },
            afterUiEvents([&] {
                return rowStates() == QStringList({"Noon failed"}) && !inProgress() && offered("retryPendingPosts");
            }))
        .step(
            "retry sends the failed post again and the service takes it",
            [&] {
                EXPECT_EQ(requests("POST", st_feed), m_feedPosts) << "the failed upload sent no post";
                trigger("retryPendingPosts");
            },
            afterUiEvents([&] { return rowStates().isEmpty() && postTitles().contains("Noon"); }))
        .step(
            "another failed post",
            [&] {
                EXPECT_EQ(requests("POST", st_upload), 3);
                EXPECT_GT(requests("POST", st_feed), m_feedPosts);
                m_feedPosts = requests("POST", st_feed);
                compose("Evening", "Rain");
            },
            afterUiEvents(
                [&] { return rowStates() == QStringList({"Evening failed"}) && offered("cancelPendingPosts"); }))
        .step(
            "cancel drops it; nothing more reached the service", [&] { trigger("cancelPendingPosts"); },
            afterUiEvents([&] { return rowStates().isEmpty() && channels().pendingPosts().size() == 0; }))
        .step("A's posts are the two the service took", [&] {
            EXPECT_EQ(requests("POST", st_upload), 4);
            EXPECT_EQ(requests("POST", st_feed), m_feedPosts);
            QStringList titles = postTitles();
            titles.sort();
            EXPECT_EQ(titles, QStringList({"Morning", "Noon"}));
        });
    ASSERT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
