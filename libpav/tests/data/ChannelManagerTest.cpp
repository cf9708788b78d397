// The channel manager over a multiplexer whose pipe keeps what is sent: each request's text (member
// order, cookies, reasons, periods), what the channel records decide (owned, followed, unchanged
// fields), the error and statistics replies as signals, the reads, and the staged pictures with
// their sweep in a temporary HOME.
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ChannelManager.h"
#include "pav/FileSystemManager.h"
#include "pav/Location.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

#include <functional>

namespace pav {
namespace {

const QString uuid = R"(\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\})";

Location place(const QString& street, const QString& city, const QString& country, const QString& latitude,
               const QString& longitude) {
    Location location;
    location.setStreet(street);
    location.setCity(city);
    location.setCountry(country);
    location.setLatitude(latitude);
    location.setLongitude(longitude);
    return location;
}

class ChannelManagerTest : public ::testing::Test {
protected:
    ChannelManagerTest() {
        m_manager->setClock([this] { return m_now; });
        QObject::connect(m_manager.data(), &ChannelManager::subscribeChannelError,
                         [this](const ChannelSubscriptionError& e) { m_signals << signal("subscribe", e); });
        QObject::connect(m_manager.data(), &ChannelManager::unSubscribeChannelError,
                         [this](const ChannelUnsubscribeError& e) { m_signals << signal("unsubscribe", e); });
        QObject::connect(m_manager.data(), &ChannelManager::channelPostCommentError,
                         [this](const ChannelPostCommentError& e) { m_signals << signal("comment", e); });
        QObject::connect(m_manager.data(), &ChannelManager::deleteChannelPostError,
                         [this] { m_signals << "deletePost"; });
        QObject::connect(m_manager.data(), &ChannelManager::handleChannelDeletePostError,
                         [this] { m_signals << "handleDeletePost"; });
        QObject::connect(m_manager.data(), &ChannelManager::unSubscribedChannel,
                         [this](const QString& id) { m_signals << "unsubscribed " + id; });
        QObject::connect(m_manager.data(), &ChannelManager::statsUpdated,
                         [this](const QString& cookie, const QHash<QString, int>& stats) {
                             QStringList keys;
                             for (auto it = stats.begin(); it != stats.end(); ++it)
                                 keys << it.key() + "=" + QString::number(it.value());
                             keys.sort();
                             m_signals << "stats " + cookie + " " + keys.join(',');
                         });
    }
    template <class E>
    static QString signal(const char* name, const E& e) {
        return QString("%1 %2 %3").arg(name).arg(int(e.error())).arg(e.cookie());
    }
    // What was sent since the last call, kept for the channel replies.
    QStringList sent() {
        const QStringList texts = m_pipe.takeSent();
        m_all << texts;
        return texts;
    }
    QString staged(const QString& name) const { return FileSystemManager::transferDirectory() + "/" + name; }
    static void touch(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write("picture");
    }
    void listAll(const QString& type, const QStringList& elements) {
        m_pipe.deliver(QString(R"({"listAll":{"type":"%1"}})").arg(type));
        m_pipe.deliver(
            QString(R"({"listChunk":{"type":"%1","elements":[%2],"last":true}})").arg(type, elements.join(',')));
        iface::testing::turnLoop();
    }
    // Answers the last request for channel records.
    void answerChannels(const QStringList& elements) {
        sent();
        QString cookie;
        for (const QString& text : m_all)
            if (text.startsWith(R"({"requestListElements")") && text.contains(R"("type":"channel")"))
                cookie = QRegularExpression(R"x("cookie":"([^"]+)")x").match(text).captured(1);
        ASSERT_FALSE(cookie.isEmpty());
        m_pipe.deliver(QString(R"({"listElements":{"type":"channel","cookie":"%1"}})").arg(cookie));
        m_pipe.deliver(
            QString(R"({"listChunk":{"type":"channel","elements":[%1],"last":true}})").arg(elements.join(',')));
        iface::testing::turnLoop();
    }
    // The channels c1 (owned), c2 (followed) and c3 (neither), their records loaded.
    void loadChannels() {
        listAll("localChannel", {R"({"uri":"c1"})", R"({"uri":"c2"})", R"({"uri":"c3"})"});
        for (int i = 0; i < m_manager->channelList().size(); ++i) m_manager->channelList().at(i);
        iface::testing::turnLoop();
        answerChannels({R"({"uri":"c1","isOwner":true,"status":"Created","displayName":"D","showMap":true,)"
                        R"("location":{"address":"S","city":"C","country":"K","latitude":"1","longitude":"2"}})",
                        R"({"uri":"c2","isSubscriber":true,"status":"Created"})", R"({"uri":"c3"})"});
        sent();
    }

    test::TemporaryHome m_home;
    test::ListPipe m_pipe;
    QSharedPointer<ChannelManager> m_manager{new ChannelManager(m_pipe.lists, m_pipe.sparse)};
    qint64 m_now = 1700000000123;
    QStringList m_signals;
    QStringList m_all;
};

TEST_F(ChannelManagerTest, EachRequestIsOneMessageWithItsMembersInOrder) {
    sent();
    using Op = std::function<void(ChannelManager&)>;
    const struct {
        Op op;
        QString text;
    } cases[] = {
        {[](ChannelManager& m) {
             QString cookie = "k";
             m.unsubscribe("c", cookie);
         },
         R"({"channelUnsubscribe":{"channelUri":"c","cookie":"k"}})"},
        {[](ChannelManager& m) { m.requestChannelStatistics("c", 0, "k"); },
         R"({"requestChannelStatistics":{"channelUri":"c","timeRange":"LastDay","cookie":"k"}})"},
        {[](ChannelManager& m) { m.requestChannelStatistics("c", 1, ""); },
         R"({"requestChannelStatistics":{"channelUri":"c","timeRange":"LastWeek","cookie":""}})"},
        {[](ChannelManager& m) { m.requestChannelStatistics("c", 2, "k"); },
         R"({"requestChannelStatistics":{"channelUri":"c","timeRange":"Last4Weeks","cookie":"k"}})"},
        {[](ChannelManager& m) { m.requestChannelStatistics("c", 3, "k"); },
         R"({"requestChannelStatistics":{"channelUri":"c","timeRange":"LastMonth","cookie":"k"}})"},
        {[](ChannelManager& m) { m.requestChannelStatistics("c", 7, "k"); },
         R"({"requestChannelStatistics":{"channelUri":"c","timeRange":"LastMonth","cookie":"k"}})"},
        {[](ChannelManager& m) { m.deleteChannelPost("c", "p"); },
         R"({"requestChannelPostDelete":{"channelUri":"c","postId":"p"}})"},
        {[](ChannelManager& m) { m.hypeChannelPost("c", "p"); },
         R"({"channelMarkPostAsHyped":{"postId":"p","channelUri":"c","hype":true}})"},
        {[](ChannelManager& m) { m.hypeChannelPost("c", "p", false); },
         R"({"channelMarkPostAsHyped":{"postId":"p","channelUri":"c","hype":false}})"},
        {[](ChannelManager& m) { m.postChannelComment("c", "p", "nice \"one\""); },
         R"({"postChannelComment":{"channelUri":"c","postId":"p","content":"nice \"one\""}})"},
        {[](ChannelManager& m) {
             m.markPostsAsRead("c", {"p2", "p1"});
         },
         R"({"channelMarkPostsAsRead":{"channelUri":"c","ids":["p2","p1"],"cookie":"pavOwn"}})"},
        {[](ChannelManager& m) { m.markChannelAcknowledged("c"); },
         R"({"channelMarkAsAcknowledged":{"channelUri":"c","cookie":"pavOwn"}})"},
        {[](ChannelManager& m) { m.markChannelVisited("c"); },
         R"({"channelMarkAsVisited":{"channelUri":"c","cookie":"pavOwn"}})"},
        {[](ChannelManager& m) { m.markChannelRead("c"); },
         R"({"channelMarkAsRead":{"channelUri":"c","cookie":"pavOwn"}})"},
        {[](ChannelManager& m) { m.acceptChannelInvitation("i"); }, R"({"channelInvitationAccept":{"id":"i"}})"},
        {[](ChannelManager& m) { m.sendChannelInvitation({}, "c", "", ""); },
         R"({"channelInvitationSend":{"channelUri":"c","to":[]}})"},
        {[](ChannelManager& m) {
             m.sendChannelInvitation({"u1", "u2"}, "c", "join", "k");
         },
         R"({"channelInvitationSend":{"channelUri":"c","inviteMessage":"join","cookie":"k","to":["u1","u2"]}})"},
        {[](ChannelManager& m) { m.addPendingPost("c", "text", "title", ""); },
         R"({"requestListAdd":{"type":"pendingPost","elements":[{"channelUri":"c","content":"text","title":"title"}]}})"},
        {[](ChannelManager& m) { m.setModerationOn("c", true); },
         R"({"requestListChange":{"type":"channel","elements":[{"uri":"c","moderationOn":true}]}})"},
        {[](ChannelManager& m) { m.setCommentsEnabled("c", false); },
         R"({"requestListChange":{"type":"channel","elements":[{"uri":"c","commentsEnabled":false}]}})"},
        {[](ChannelManager& m) { m.setChatEnabled("c", true); },
         R"({"requestListChange":{"type":"channel","elements":[{"uri":"c","chatEnabled":true}]}})"},
        {[](ChannelManager& m) { m.deleteChannel("c"); },
         R"({"requestListRemove":{"type":"channel","elements":[{"uri":"c"}]}})"},
        {[](ChannelManager& m) {
             m.createChannel("", "", "", "", place("", "", "", "1", ""), "", "", "", "", "", "", false, false, false,
                             false, false);
         },
         R"({"requestListAdd":{"type":"channel","elements":[{"showMap":false,"badge":false,"chatEnabled":false,)"
         R"("commentsEnabled":false,"moderationOn":false}]}})"},
        {[](ChannelManager& m) {
             m.createChannel("N", "", "A", "", place("Main", "", "", "", "2"), "", "", "st", "", "", "w", true, false,
                             true, false, true);
         },
         R"({"requestListAdd":{"type":"channel","elements":[{"displayName":"N","additionalInfo":"A",)"
         R"("location":{"address":"Main"},"customStatus":"st","webAddress":"w","showMap":true,"badge":false,)"
         R"("chatEnabled":true,"commentsEnabled":false,"moderationOn":true}]}})"},
        {[](ChannelManager& m) {
             m.createChannel("", "d", "", "i", place("", "B", "DE", "1", "2"), "", "wm", "", "p", "e", "", false, true,
                             false, true, false);
         },
         R"({"requestListAdd":{"type":"channel","elements":[{"description":"d","defaultInvitationMessage":"i",)"
         R"("location":{"city":"B","country":"DE","latitude":"1","longitude":"2"},"welcomeMessage":"wm",)"
         R"("phoneNumber":"p","contactEmailAddress":"e","showMap":false,"badge":true,"chatEnabled":false,)"
         R"("commentsEnabled":true,"moderationOn":false}]}})"},
    };
    for (const auto& c : cases) {
        c.op(*m_manager);
        EXPECT_EQ(sent(), QStringList({c.text}));
    }
}

TEST_F(ChannelManagerTest, SubscribingNamesTheReasonAndMakesACookieWhenNoneIsGiven) {
    sent();
    const char* const reasons[] = {"nfc",    "barcode",      "channelPIN",      "socialInvitation",
                                   "search", "promotedPost", "promotedChannel", "featuredChannel",
                                   "uri",    "unknown",      "pushedChannel",   "pushInvitation",
                                   "unknown"};
    for (int method = 0; method <= 12; ++method) {
        QString cookie = "k";
        m_manager->subscribe("c", method, cookie);
        EXPECT_EQ(
            sent(),
            QStringList(
                QString(R"({"channelSubscribe":{"channelUri":"c","cookie":"k","reason":"%1"}})").arg(reasons[method])))
            << method;
    }
    EXPECT_EQ(m_manager->isLoadingChannels(), true);
    QString cookie;
    m_manager->subscribe("c", -1, cookie);
    EXPECT_TRUE(QRegularExpression("^" + uuid + "$").match(cookie).hasMatch()) << cookie.toStdString();
    EXPECT_EQ(sent(),
              QStringList(
                  QString(R"({"channelSubscribe":{"channelUri":"c","cookie":"%1","reason":"unknown"}})").arg(cookie)));
    m_manager->subscribeByPin("  ab 12cd\t", 2, "");
    const QStringList byPin = sent();
    ASSERT_EQ(byPin.size(), 1);
    EXPECT_TRUE(QRegularExpression(R"(^\{"channelSubscribe":\{"channelUri":"pavpim://channel/ex/AB 12CD","cookie":")" +
                                   uuid + R"(","reason":"channelPIN"\}\}$)")
                    .match(byPin[0])
                    .hasMatch())
        << byPin[0].toStdString();
    m_manager->subscribeByPin("x", 8, "k");
    EXPECT_EQ(
        sent(),
        QStringList(R"({"channelSubscribe":{"channelUri":"pavpim://channel/ex/X","cookie":"k","reason":"uri"}})"));
    const ChannelManager::PostList::Handle posts = m_manager->refreshChannel("c");
    EXPECT_EQ(posts, m_manager->channelPosts("c"));
    const QStringList refresh = sent();
    ASSERT_GE(refresh.size(), 1);
    EXPECT_TRUE(QRegularExpression(R"(^\{"channelRefresh":\{"channelUri":"c","cookie":")" + uuid + R"("\}\}$)")
                    .match(refresh[0])
                    .hasMatch());
}

TEST_F(ChannelManagerTest, TheRecordsDecideOwnedFollowedAndChangedFields) {
    loadChannels();
    QString cookie;
    m_manager->subscribe("c1", 8, cookie);
    EXPECT_EQ(sent(), QStringList());
    EXPECT_EQ(cookie, "");
    EXPECT_EQ(m_signals, QStringList({"subscribe 3 "}));

    m_manager->leaveChannel("c1");
    m_manager->leaveChannel("c3");
    EXPECT_EQ(sent(), QStringList(R"({"requestListRemove":{"type":"channel","elements":[{"uri":"c1"}]}})"));
    m_manager->leaveChannel("c2");
    const QStringList left = sent();
    ASSERT_EQ(left.size(), 1);
    const QString leaveCookie = QRegularExpression(uuid).match(left[0]).captured(0);
    EXPECT_EQ(left[0], QString(R"({"channelUnsubscribe":{"channelUri":"c2","cookie":"%1"}})").arg(leaveCookie));
    m_pipe.deliver(
        QString(R"({"listRemove":{"type":"localChannel","cookie":"%1","elements":[{"uri":"c2"}]}})").arg(leaveCookie));
    EXPECT_EQ(m_signals.last(), "unsubscribed c2");

    const Location same = place("S", "C", "K", "1", "2");
    m_manager->updateChannel("c1", "D", "", "", "", same, "", "", "", "", "", "", true, false);
    EXPECT_EQ(sent(), QStringList(R"({"requestListChange":{"type":"channel","elements":[{"uri":"c1"}]}})"));
    m_manager->updateChannel("c1", "", "new", "", "", place("S", "C2", "K", "1", "3"), "", "", "", "", "", "", false,
                             true);
    EXPECT_EQ(sent(), QStringList(R"({"requestListChange":{"type":"channel","elements":[{"uri":"c1","displayName":"",)"
                                  R"("description":"new","location":{"city":"C2","latitude":"1","longitude":"3"},)"
                                  R"("showMap":false,"badge":true}]}})"));
    // A position without its longitude is not sent, though it differs.
    m_manager->updateChannel("c1", "D", "", "", "", place("S", "C", "K", "5", ""), "", "", "", "", "", "", true, false);
    EXPECT_EQ(sent(),
              QStringList(R"({"requestListChange":{"type":"channel","elements":[{"uri":"c1","location":{}}]}})"));
}

TEST_F(ChannelManagerTest, RepliesBecomeSignalsWithTheirCookies) {
    const struct {
        QString reply;
        QString signal;
    } cases[] = {
        {R"({"channelSubscribeError":{"error":"AlreadySubscribed","cookie":"k1"}})", "subscribe 1 k1"},
        {R"({"channelSubscribeError":{"error":"alreadysubscribed","cookie":"k2"}})", "subscribe 4 k2"},
        {R"({"channelSubscribeError":{}})", "subscribe 4 "},
        {R"({"channelUnsubscribeError":{"error":"SubscriptionChanging","cookie":"k3"}})", "unsubscribe 2 k3"},
        {R"({"postChannelCommentError":{"error":"CommentsNotAllowed","cookie":"k4"}})", "comment 3 k4"},
        {R"({"postChannelCommentError":{"error":"Nope"}})", "comment 5 "},
        {R"({"channelDeletePostError":{"anything":1}})", "deletePost"},
        {R"({"channelStatisticsResponse":{"channelUri":"c","cookie":"k5","metrics":[{"name":"join_method_pc",)"
         R"("values":[{"name":"barcode","value":12}]}]}})",
         "stats k5 JOIN_METHOD_PCBARCODE=12"},
        {R"({"channelStatisticsResponse":{"cookie":"k6","metrics":[{"name":"a","values":[{"name":"b","value":1},)"
         R"({"name":"B","value":2},{"name":"c","value":3}]},{"name":"Views","values":[]}]}})",
         "stats k6 AB=2,AC=3"},
    };
    for (const auto& c : cases) {
        m_signals.clear();
        m_pipe.deliver(c.reply);
        EXPECT_EQ(m_signals, QStringList({c.signal})) << c.reply.toStdString();
    }
}

TEST_F(ChannelManagerTest, ReadsAnswerFromTheirListsAndAskForThemOnce) {
    sent();
    EXPECT_EQ(m_manager->channel(""), Channel());
    EXPECT_EQ(sent(), QStringList());
    const struct {
        QString postKey;
        QString id;
    } keys[] = {{"U 42", "U 42"}, {"42", "U "}, {"U 42 7", "U 42"}};
    for (const auto& k : keys) {
        const ChannelManager::CommentList::Handle comments = m_manager->postComments("U", k.postKey);
        EXPECT_EQ(
            sent(),
            QStringList(QString(R"({"requestSparseElements":{"type":"channelPostComment","id":"%1"}})").arg(k.id)));
    }
    QList<int> missing;
    auto reads = iface::ObservableTracker::track([&] { missing << m_manager->isPostMissing("c", "p2"); });
    EXPECT_EQ(sent(), QStringList(R"({"requestSparseElements":{"type":"channelPost","id":"c"}})"));
    m_pipe.deliver(R"({"sparseElements":{"type":"channelPost","id":"c","minId":"p2","maxId":"p2"}})");
    m_pipe.deliver(
        R"({"sparseChunk":{"type":"channelPost","id":"c","elements":[{"id":"p2","title":"t"}],"last":true}})");
    missing << m_manager->isPostMissing("c", "p2") << m_manager->isPostMissing("c", "p1");
    EXPECT_EQ(missing, QList<int>({2, 0, 1}));
    EXPECT_EQ(m_manager->channelPost("c", "p2").id(), "p2");
    EXPECT_EQ(m_manager->post("c", "p9"), ChannelPost());

    listAll("pendingPost", {R"({"id":"q1","timestamp":"1500","failureReason":"Timeout"})"});
    EXPECT_EQ(m_manager->pendingPost("q1").timestamp(), 1);
    EXPECT_EQ(m_manager->pendingPost("q1").failureReason(), PostError::Timeout);
    EXPECT_EQ(m_manager->pendingPost("q9"), PendingChannelPost());
    EXPECT_EQ(m_manager->pendingPosts().size(), 1);
    const ChannelManager::InvitationList::Handle invitations = m_manager->channelInvitations();
    listAll("channelInvitation", {R"({"id":"i1","channelUri":"c"})"});
    EXPECT_EQ(m_manager->channelInvitation("i1").channelUri(), "c");
    EXPECT_EQ(m_manager->channelInvitation("i1").timestamp(), 0);
}

TEST(PendingChannelPostTest, ReadsMillisecondsAndWritesSeconds) {
    PendingChannelPost post("p", "x", "c", "t", "b", "/i", 5, PostError::NotSet);
    const struct {
        QString element;
        qint64 timestamp;
        PostError::Type reason;
    } cases[] = {
        {R"({"timestamp":"1500"})", 1, PostError::NotSet},
        {R"({"timestamp":"","failureReason":""})", 5, PostError::NotSet},
        {R"({"timestamp":"-1999","failureReason":"ImageTooLarge"})", -1, PostError::ImageTooLarge},
        {R"({"failureReason":"imageTooLarge"})", 5, PostError::NotSet},
        // The core's reason for a refused identity token.
        {R"({"failureReason":"AuthorizationFailure"})", 5, PostError::AuthorizationFailure},
    };
    for (const auto& c : cases) {
        test::ListPipe pipe;
        PendingChannelPost read = post;
        QObject receiver;
        pipe.lists->pipe()->subscribe(
            &receiver, "e", [&](QObject*, const iface::JsonReaderAttribute& element) { fromJson(read, element); });
        pipe.deliver(R"({"e":)" + c.element + "}");
        EXPECT_EQ(read.timestamp(), c.timestamp) << c.element.toStdString();
        EXPECT_EQ(read.failureReason(), c.reason) << c.element.toStdString();
    }
    QSharedPointer<JsonWriter> object(new JsonWriter("post", JsonWriter::Object));
    toJson(post, object);
    EXPECT_EQ(object->toString(), R"({"post":{"id":"p","channelUri":"c","externalId":"x","title":"t","content":"b",)"
                                  R"("imagePath":"/i","timestamp":"5","failureReason":"NotSet"}})");
}

TEST_F(ChannelManagerTest, PicturesAreStagedUnderNewNamesAndNeverReplaceAFile) {
    QTemporaryDir source;
    const QString picture = source.path() + "/photo.jpg";
    touch(picture);
    sent();
    for (const char* expected : {"pendingPost_1700000000123.jpg", "pendingPost_1700000000123_1.jpg"}) {
        m_manager->addPendingPost("c", "t", "", picture);
        EXPECT_EQ(sent(),
                  QStringList(QString(R"({"requestListAdd":{"type":"pendingPost","elements":[{"channelUri":"c",)"
                                      R"("content":"t","title":"","imagePath":"%1"}]}})")
                                  .arg(staged(expected))));
        // Owner, group and others: the "user" bits depend on who runs the test.
        EXPECT_EQ(QFileInfo(staged(expected)).permissions() & 0x7077,
                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    m_manager->addPendingPost("c", "t", "", source.path() + "/missing.jpg");
    EXPECT_EQ(sent(), QStringList(R"({"requestListAdd":{"type":"pendingPost","elements":[{"channelUri":"c",)"
                                  R"("content":"t","title":""}]}})"));
    m_manager->createChannel("", "", "", "", Location(), picture, "", "", "", "", "", false, false, false, false,
                             false);
    EXPECT_TRUE(
        sent().value(0).contains(QString(R"("imagePath":"%1")").arg(staged("pendingChannel_1700000000123.jpg"))));
}

TEST_F(ChannelManagerTest, StagedPicturesNoRecordNamesAreSweptOnceTheListsArrived) {
    QTemporaryDir outside;
    const QString target = outside.path() + "/pendingPost_target.jpg";
    touch(target);
    for (const char* name : {"pendingPost_old.jpg", "pendingPost_kept.jpg", "pendingChannel_old.jpg",
                             "pendingChannel_created.jpg", "pendingChannel_pending.jpg", "other.jpg"})
        touch(staged(name));
    QDir(FileSystemManager::transferDirectory()).mkdir("pendingPost_dir");
    QFile::link(target, staged("pendingPost_link.jpg"));
    iface::testing::LogCapture log;
    iface::testing::turnLoop();
    EXPECT_TRUE(QFileInfo::exists(staged("pendingPost_old.jpg")));

    listAll("pendingPost", {QString(R"({"id":"q1","imagePath":"%1"})").arg(staged("pendingPost_kept.jpg")),
                            QString(R"({"id":"q2","imagePath":"%1","failureReason":"Timeout"})").arg(target)});
    EXPECT_FALSE(QFileInfo::exists(staged("pendingPost_old.jpg")));
    EXPECT_TRUE(log.has("Removed staged picture"));
    for (const char* name :
         {"pendingPost_kept.jpg", "pendingPost_dir", "pendingPost_link.jpg", "other.jpg", "pendingChannel_old.jpg"})
        EXPECT_TRUE(QFileInfo::exists(staged(name)) || QFileInfo(staged(name)).isSymLink()) << name;
    EXPECT_TRUE(QFileInfo::exists(target));

    listAll("localChannel", {R"({"uri":"c1"})", R"({"uri":"c2"})"});
    EXPECT_TRUE(QFileInfo::exists(staged("pendingChannel_old.jpg")));
    answerChannels(
        {QString(R"({"uri":"c1","status":"Created","imagePath":"%1"})").arg(staged("pendingChannel_created.jpg")),
         // The core names a channel's picture by its "file:" URL.
         QString(R"({"uri":"c2","status":"Pending","imagePath":"%1"})")
             .arg(QUrl::fromLocalFile(staged("pendingChannel_pending.jpg")).toString())});
    EXPECT_FALSE(QFileInfo::exists(staged("pendingChannel_old.jpg")));
    EXPECT_TRUE(QFileInfo::exists(staged("pendingChannel_created.jpg")));
    EXPECT_TRUE(QFileInfo::exists(staged("pendingChannel_pending.jpg")));

    // A picture goes with its record: the post that leaves, the channel that fails.
    m_pipe.deliver(R"({"listRemove":{"type":"pendingPost","elements":[{"id":"q1"},{"id":"q2"}]}})");
    iface::testing::turnLoop();
    EXPECT_FALSE(QFileInfo::exists(staged("pendingPost_kept.jpg")));
    EXPECT_TRUE(QFileInfo::exists(target));
    m_pipe.deliver(R"({"listChange":{"type":"channel","elements":[{"uri":"c1","status":"Failed"}]}})");
    iface::testing::turnLoop();
    EXPECT_FALSE(QFileInfo::exists(staged("pendingChannel_created.jpg")));
    EXPECT_TRUE(QFileInfo::exists(staged("pendingChannel_pending.jpg")));
    // The sweeps ran once.
    touch(staged("pendingPost_late.jpg"));
    listAll("pendingPost", {});
    EXPECT_TRUE(QFileInfo::exists(staged("pendingPost_late.jpg")));
}

}  // namespace
}  // namespace pav
