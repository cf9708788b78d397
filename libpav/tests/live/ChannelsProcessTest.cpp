// The channel manager against a core whose channels client talks to the web services' stand-in:
// following by URI and by PIN, an owned channel refused before anything is sent, the core's refusals
// with the request's cookie, a comment, statistics, a post with a picture taken back after it failed,
// and leaving; the lists follow the core.
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "UiPipe.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ChannelManager.h"
#include "pav/FileSystemManager.h"
#include "testing/phone/PhoneWebServices.h"

#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtGui/QImage>

namespace pav {
namespace {

using pav::testing::WebServices;
using pav::testing::phone::Service;
using test::afterUiEvents;

const QString own = "pavpim://channel/ex/Own";
const QString followed = "pavpim://channel/ex/C";
const QString byPin = "pavpim://channel/ex/AB12CD";

class ChannelsProcessTest : public test::CorePhoneTest {
protected:
    ChannelsProcessTest() {
        for (const char* id : {"C", "AB12CD"}) {
            const std::string path = std::string("/pavchannels/channels/") + id + "/subscriptions/asserted";
            m_web.route("PUT", path, 200, "{}");
            m_web.route("DELETE", path, 200, "{}");
        }
        m_web.route("POST", "/pavchannels/channels/C/feeds/p1/comments", 200, "{}");
        m_web.route("GET", "/pavchannels/channels/S", 200,
                    R"({"id":"S","metrics":[{"name":"JOIN_METHOD_PC","values":[{"name":"NFC","values":[3]},)"
                    R"({"name":"SEARCH","values":[7]}]}]})");
        m_web.serve(m_phone);
    }
    // The UI's channel manager on its own pipe to the core.
    void openManager() {
        m_pipe = std::make_unique<test::UiPipe>();
        m_manager.reset(new ChannelManager(QSharedPointer<ListApiMultiplexer>::create(m_pipe->shared()),
                                           QSharedPointer<SparseApiMultiplexer>::create(m_pipe->shared())));
    }
    // The URIs of the listed channels whose records came.
    QStringList listed() {
        QStringList uris;
        const ChannelManager::Channels channels = m_manager->channelList();
        for (int i = 0; i < channels.size(); ++i) uris << channels.at(i).uri();
        uris.sort();
        return uris;
    }
    // While the core still fetches a channel's details it refuses every change ("ChannelListChanging",
    // no name of the UI's): true, forgetting the refusal, when that was the answer.
    bool refusedWhileChanging() {
        const int before = m_signals.size();
        m_signals = m_signals.filter(QRegExp("^(?!subscribeError 4 )"));
        return m_signals.size() != before;
    }
    // One pending post, failed.
    bool pendingFailed() {
        const ChannelManager::PendingPosts posts = m_manager->pendingPosts();
        return posts.size() == 1 && posts.at(0).isFailed();
    }
    // Requests with a body holding the piece.
    int requests(const std::string& method, const std::string& path, const std::string& piece) {
        int n = 0;
        for (const auto& request : m_web.journal())
            n += request.method == method && request.path == path && request.body.find(piece) != std::string::npos;
        return n;
    }

    test::TemporaryHome m_home;
    pav::testing::phone::PhoneWebServices m_web;
    std::unique_ptr<test::UiPipe> m_pipe;
    QSharedPointer<ChannelManager> m_manager;
    QStringList m_signals;
};

TEST_F(ChannelsProcessTest, FollowingCommentingAndLeavingThroughTheCore) {
    QString cookie;
    QString staged;
    pav::testing::Script script;
    seed(script,
         "insert into Channels (ExternalId, Status, OwnerId, IsSubscriber, HasNewPost, IsNewPushedChannel, "
         "DisplayName) values ('Own', 0, 0, 0, 0, 0, 'Mine');");
    startCore(script);
    script
        .step(
            "the UI's channel list shows the owned channel",
            [&] {
                openManager();
                QObject::connect(m_manager.data(), &ChannelManager::subscribeChannelError,
                                 [this](const ChannelSubscriptionError& e) {
                                     m_signals << QString("subscribeError %1 %2").arg(int(e.error())).arg(e.cookie());
                                 });
                QObject::connect(m_manager.data(), &ChannelManager::channelPostCommentError,
                                 [this](const ChannelPostCommentError& e) {
                                     m_signals << QString("commentError %1 %2").arg(int(e.error())).arg(e.cookie());
                                 });
                QObject::connect(m_manager.data(), &ChannelManager::unSubscribedChannel,
                                 [this](const QString& uri) { m_signals << "unsubscribed " + uri; });
                QObject::connect(m_manager.data(), &ChannelManager::statsUpdated,
                                 [this](const QString& cookie, const QHash<QString, int>& stats) {
                                     m_signals << QString("stats %1 NFC=%2 SEARCH=%3")
                                                      .arg(cookie)
                                                      .arg(stats.value("JOIN_METHOD_PCNFC"))
                                                      .arg(stats.value("JOIN_METHOD_PCSEARCH"));
                                 });
            },
            afterUiEvents([&] { return !m_manager->isLoadingChannels() && listed() == QStringList({own}); }))
        .step(
            "following the owned channel is refused without a request; another is followed by URI",
            [&] {
                QString ownCookie;
                m_manager->subscribe(own, ChannelManager::Uri, ownCookie);
                EXPECT_EQ(m_signals, QStringList({"subscribeError 3 "}));
                EXPECT_EQ(ownCookie, "");
                m_manager->subscribe(followed, ChannelManager::Search, cookie);
                EXPECT_TRUE(cookie.startsWith('{') && cookie.endsWith('}'));
            },
            afterUiEvents([&] { return listed().contains(followed); }))
        .step(
            "a PIN in lower case between blanks follows its channel",
            [&] {
                EXPECT_EQ(requests("PUT", "/pavchannels/channels/C/subscriptions/asserted", R"("joinMethod":"search")"),
                          1);
                EXPECT_EQ(requests("PUT", "/pavchannels/channels/Own/subscriptions/asserted", ""), 0);
                m_manager->subscribeByPin("  ab12cd ", ChannelManager::ChannelPin, "");
            },
            afterUiEvents([&] {
                if (!refusedWhileChanging()) return listed().contains(byPin);
                m_manager->subscribeByPin("  ab12cd ", ChannelManager::ChannelPin, "");
                return false;
            }))
        .step(
            "following it again is refused by the core with the request's cookie",
            [&] {
                EXPECT_EQ(requests("PUT", "/pavchannels/channels/AB12CD/subscriptions/asserted",
                                   R"("joinMethod":"channelPIN")"),
                          1);
                m_signals.clear();
                QString again = "again-1";
                m_manager->subscribe(followed, ChannelManager::Uri, again);
            },
            afterUiEvents([&] {
                if (!refusedWhileChanging()) return !m_signals.isEmpty();
                QString again = "again-1";
                m_manager->subscribe(followed, ChannelManager::Uri, again);
                return false;
            }))
        .step(
            "a comment is answered with the core's error; statistics come as a table",
            [&] {
                EXPECT_EQ(m_signals, QStringList({"subscribeError 1 again-1"}));
                m_signals.clear();
                m_manager->postChannelComment(followed, "000000000000100 p1", "nice");
                m_manager->requestChannelStatistics("pavpim://channel/ex/S", 7, "stats-1");
            },
            afterUiEvents([&] { return m_signals.size() == 2; }))
        .step(
            "a post with a picture to the owned channel goes with a staged copy, which the core cannot send",
            [&] {
                ASSERT_TRUE(QImage(20, 10, QImage::Format_RGB32).save(m_home.path() + "/photo.jpg"));
                m_manager->addPendingPost(own, "text", "title", m_home.path() + "/photo.jpg");
            },
            afterUiEvents([&] { return pendingFailed(); }))
        .step(
            "the failed post is taken back and its staged picture goes with it",
            [&] {
                const PendingChannelPost post = m_manager->pendingPosts().at(0);
                staged = post.imagePath();
                EXPECT_TRUE(QFileInfo(staged).fileName().startsWith("pendingPost_"));
                EXPECT_EQ(QFileInfo(staged).absolutePath(),
                          QFileInfo(FileSystemManager::transferDirectory()).absoluteFilePath());
                EXPECT_TRUE(QFileInfo::exists(staged));
                m_manager->removeFailedPendingPosts({post});
            },
            afterUiEvents([&] { return m_manager->pendingPosts().size() == 0; }))
        .step(
            "leaving a followed channel unsubscribes and the list drops it",
            [&] {
                EXPECT_FALSE(QFileInfo::exists(staged));
                // A phone not registered with the service cannot comment: the core's "GeneralFailure" is no
                // name of the UI's.
                EXPECT_EQ(m_signals, QStringList({"commentError 5 ", "stats stats-1 NFC=3 SEARCH=7"}));
                bool monthly = false;
                for (const auto& request : m_web.journal())
                    monthly = monthly || (request.path == "/pavchannels/channels/S" &&
                                          request.query.find("includeStats=true") != std::string::npos);
                EXPECT_TRUE(monthly);
                m_signals.clear();
                m_manager->leaveChannel(followed);
            },
            afterUiEvents([&] { return !listed().contains(followed) && !m_signals.isEmpty(); }))
        .step("the core answered the leave with its cookie", [&] {
            EXPECT_EQ(m_signals, QStringList({"unsubscribed " + followed}));
            EXPECT_GE(requests("DELETE", "/pavchannels/channels/C/subscriptions/asserted", ""), 1);
            EXPECT_EQ(listed(), QStringList({byPin, own}));
            m_manager.reset();
            m_pipe.reset();
        });
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(m_phone.stop(), 0);
}

// The form leaves out a location the user did not give; the core still creates the channel, the
// service gets "country": null, and the UI lists the channel it answered, which has no location.
TEST_F(ChannelsProcessTest, AChannelCreatedWithoutALocationIsCreatedAndListed) {
    const QString created = "pavpim://channel/ex/Q1";
    m_web.route("POST", "/pavchannels/channelOwners", 201, "{}");
    m_web.route("POST", "/pavchannels/channels/", 201, R"({"id":"Q1","displayName":"Quiet"})");
    pav::testing::Script script;
    startCore(script);
    script
        .step(
            "the UI's channel list is loaded; the user creates a channel with no location", [&] { openManager(); },
            afterUiEvents([&] { return !m_manager->isLoadingChannels(); }))
        .step(
            "the core creates it on the service",
            [&] {
                m_manager->createChannel("Quiet", "", "", "", Location(), "", "", "", "", "", "", false, false, true,
                                         true, false);
            },
            afterUiEvents([&] {
                return listed().contains(created) &&
                       m_manager->channel(created).status() == ChannelCreationStatus::Created;
            }))
        .step("the service got the channel with no country", [&] {
            EXPECT_EQ(m_manager->channel(created).fields().displayName, "Quiet");
            EXPECT_EQ(requests("POST", "/pavchannels/channels/", R"("location":{"country":null})"), 1);
            m_manager.reset();
            m_pipe.reset();
        });
    ASSERT_EQ(run(script), "");
    EXPECT_EQ(m_phone.stop(), 0);
}

}  // namespace
}  // namespace pav
