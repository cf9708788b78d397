// The channel image manager over a fed channel manager and the web services' stand-in on
// 127.0.0.1: channel pictures by the scheme of their path, post pictures for a size, pending-post
// pictures from local files, and file entries made afresh while nobody holds them.
#include "DefaultPictures.h"
#include "iface/ObservableMonitor.h"
#include "iface/ObservableTracker.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ChannelImageManager.h"
#include "pav/ChannelManager.h"
#include "pav/ImageDownloadManager.h"
#include "testing/Pictures.h"
#include "testing/webservices/WebServices.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <functional>

namespace pav {
namespace {

using test::describe;
using testing::WebServices;

const QString defaultChannel = "asset:///images/Channels/defaultChannel.png";

class ChannelImageManagerTest : public ::testing::Test {
protected:
    ChannelImageManagerTest() { iface::testing::turnLoop(); }

    // Runs the Qt events until the condition holds; false after ten seconds.
    static bool waitFor(const std::function<bool()>& condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > 10000) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            iface::testing::turnLoop();
        }
        return true;
    }
    // The lookup, read as a page would: what it read stays held until the test ends.
    QString shown(const std::function<ChannelImageManager::ImagePtr()>& lookup) {
        QString picture;
        m_reads << iface::ObservableTracker::track([&] { picture = describe(lookup()); });
        return picture;
    }
    // Each channel's record with this "imagePath", as the core answers the lookups.
    void channels(const QList<QPair<QString, QString>>& paths) {
        for (const auto& path : paths) shown([&] { return m_images.channelImage(path.first); });
        QString cookie;
        for (const QString& text : m_pipe.takeSent())
            if (text.contains(R"("type":"channel")"))
                cookie = QRegularExpression(R"x("cookie":"([^"]+)")x").match(text).captured(1);
        ASSERT_FALSE(cookie.isEmpty());
        QStringList elements;
        for (const auto& path : paths)
            elements << QString(R"({"uri":"%1","imagePath":"%2"})").arg(path.first, path.second);
        m_pipe.deliver(QString(R"({"listElements":{"type":"channel","cookie":"%1"}})").arg(cookie));
        m_pipe.deliver(
            QString(R"({"listChunk":{"type":"channel","elements":[%1],"last":true}})").arg(elements.join(',')));
        iface::testing::turnLoop();
    }
    void routePicture(const std::string& path, int width) {
        WebServices::Route r;
        r.path = path;
        r.bytes = testing::encodePicture(testing::makePicture(width, 8), "png");
        m_web.route(r);
    }
    // The requests the stand-in got for the path, by query.
    QStringList gets(const std::string& path) {
        QStringList queries;
        for (const auto& request : m_web.journal())
            if (request.path == path) queries << QString::fromStdString(request.query);
        return queries;
    }
    QString url(const std::string& path) const { return QString::fromStdString(m_web.url(path)); }
    QString picture(const QString& name) {
        const QString path = m_files.filePath(name);
        QImage(3, 3, QImage::Format_RGB32).save(path);
        return path;
    }

    test::TemporaryHome m_home;
    test::DefaultPictures m_assets;
    WebServices m_web;
    QTemporaryDir m_files;
    test::ListPipe m_pipe;
    QSharedPointer<ChannelManager> m_channels{new ChannelManager(m_pipe.lists, m_pipe.sparse)};
    ChannelImageManager m_images{m_channels};
    QList<QSharedPointer<iface::ReadSet>> m_reads;
};

TEST_F(ChannelImageManagerTest, AChannelsPictureComesFromTheSchemeOfItsPath) {
    routePicture("/c1.png", 30);
    const QString present = picture("present.png");
    const QString missing = m_files.filePath("missing.png");
    channels({{"web", url("/c1.png")},
              {"file", QUrl::fromLocalFile(present).toString()},
              {"gone", QUrl::fromLocalFile(missing).toString()},
              {"secure", "https://127.0.0.1:1/c.png"},
              {"plain", present},
              {"ftp", "ftp://127.0.0.1/c.png"},
              {"none", ""}});
    EXPECT_EQ(shown([&] { return m_images.channelImage("web"); }), defaultChannel);
    ASSERT_TRUE(waitFor([&] { return shown([&] { return m_images.channelImage("web"); }) == "30x8"; }));
    EXPECT_EQ(gets("/c1.png").size(), 1);
    const struct {
        const char* channel;
        QString picture;
        int downloads;
    } cases[] = {
        {"file", QUrl::fromLocalFile(present).toString(), 0},
        {"gone", defaultChannel, 0},
        {"secure", defaultChannel, 1},
        {"plain", defaultChannel, 0},
        {"ftp", defaultChannel, 0},
        {"none", defaultChannel, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        const int before = m_images.downloads().downloader().pendingCount();
        EXPECT_EQ(shown([&] { return m_images.channelImage(c.channel); }), c.picture);
        EXPECT_EQ(m_images.downloads().downloader().pendingCount() - before, c.downloads);
    }
}

TEST_F(ChannelImageManagerTest, APostsPictureIsDownloadedForItsSize) {
    routePicture("/p/small.png", 12);
    const auto post = [&] { return m_images.postImage("c", "p1", 100); };
    EXPECT_EQ(shown(post), defaultChannel);
    m_pipe.deliver(R"({"sparseElements":{"type":"channelPost","id":"c","minId":"p2","maxId":"p1"}})");
    m_pipe.deliver(QString(R"({"sparseChunk":{"type":"channelPost","id":"c","elements":[)"
                           R"({"id":"p1","images":[{"url":"%1","width":90,"height":90},)"
                           R"({"url":"%2","width":400,"height":400}]},{"id":"p2"}],"last":true}})")
                       .arg(url("/p/small.png"), url("/p/large.png")));
    EXPECT_EQ(shown(post), defaultChannel);
    ASSERT_TRUE(waitFor([&] { return shown(post) == "12x8"; }));
    EXPECT_EQ(gets("/p/small.png").size(), 1);
    EXPECT_TRUE(gets("/p/large.png").isEmpty());
    EXPECT_EQ(shown([&] { return m_images.postImage("c", "p2", 100); }), defaultChannel);
    EXPECT_EQ(shown([&] { return m_images.postImage("c", "p9", 100); }), defaultChannel);
}

TEST_F(ChannelImageManagerTest, PendingPostFilesAreLookedAtAgainWhileNobodyHoldsThem) {
    const QString path = m_files.filePath("later.png");
    m_pipe.deliver(R"({"listAll":{"type":"pendingPost"}})");
    m_pipe.deliver(QString(R"({"listChunk":{"type":"pendingPost","elements":[{"id":"q1","imagePath":"%1"},)"
                           R"({"id":"q2","imagePath":"%2"}],"last":true}})")
                       .arg(path, QUrl::fromLocalFile(picture("sent.png")).toString()));
    iface::testing::turnLoop();
    const auto pending = [&](const char* id) { return describe(m_images.pendingPostImage(id)); };
    EXPECT_EQ(pending("q1"), defaultChannel);
    picture("later.png");
    EXPECT_EQ(pending("q1"), QUrl::fromLocalFile(path).toString());
    EXPECT_EQ(pending("q2"), QUrl::fromLocalFile(m_files.filePath("sent.png")).toString());
    EXPECT_EQ(pending("q9"), defaultChannel);
}

TEST_F(ChannelImageManagerTest, DefaultsFollowTheLoadingOfTheirAsset) {
    const struct {
        bool assets;
        QStringList runs;
    } cases[] = {{true, {"empty", defaultChannel}}, {false, {"empty", "empty"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assets);
        test::DefaultPictures assets(c.assets);
        ChannelImageManager images(m_channels);
        // Not loaded yet: an empty picture, never a null one.
        EXPECT_EQ(describe(images.pendingPostImage("q1")), "empty");
        QStringList runs;
        const auto monitor = iface::ObservableMonitor::createShared(
            [&] { runs << describe(images.postImage("c", "p1", 10)); }, "post", false);
        monitor->evaluate();
        iface::testing::turnLoop();
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(describe(images.channelImage("c")), c.runs.last());
    }
}

}  // namespace
}  // namespace pav
