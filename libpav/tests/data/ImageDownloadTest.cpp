// Channel picture downloads against the web services' stand-in on 127.0.0.1 over https, as the
// phones reach it, the application trusting its CA as it trusts the platform's: the URL and header
// tables, one GET per pending URL text whoever asks, failures keeping the default picture, the last
// holder's release aborting, a redirected reply, a stalled server and a certificate not trusted.
#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ImageDownloadManager.h"
#include "pav/qstringHash.h"
#include "platform/rillwork/trustCertificates.h"
#include "platform/sysroot/sysroot.h"
#include "testing/Pictures.h"
#include "testing/TestCa.h"
#include "testing/webservices/WebServices.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslConfiguration>

#include <functional>

namespace pav {
namespace {

using testing::WebServices;
using ImagePtr = ImageDownloadManager::ImagePtr;

// The last width seen; 0 before the first run.
int lastOf(const QList<int>& seen) { return seen.value(seen.size() - 1, 0); }

TEST(ImageDownloadRequestTest, TheUrlTextAsksTheServerForTheWantedSize) {
    const QString cloud = "http://h/FlashGetFile?id=7";
    const QString scaled =
        "&transform=pavc_picture&outputMaxWidthPixels_t=%1&outputMaxHeightPixels_t=%2"
        "&outputQuality_t=50";
    const struct {
        QString url;
        int width;
        QString text;
    } cases[] = {
        {"http://h/p/img_size/a/img_size/b.png", 100, "http://h/p/100/a/100/b.png"},
        {"http://h/p/img_size/a.png", 0, "http://h/p/img_size/a.png"},
        {"http://h/p/img_size/a.png", -5, "http://h/p/img_size/a.png"},
        {cloud, 720, cloud + scaled.arg(720).arg(1440)},
        {cloud, 768, cloud + scaled.arg(768).arg(1536)},
        {cloud, 600, cloud + scaled.arg(600).arg(600)},
        {cloud, 0, cloud},
        {"http://h/plain.png", 300, "http://h/plain.png"},
    };
    for (const auto& c : cases) {
        const ImageDownloadRequest request(QUrl(c.url), c.width, 99);
        EXPECT_EQ(request.key(), c.text);
        EXPECT_EQ(request.hash(), qstringHash(c.text));
    }
    const QNetworkRequest withHeaders = ImageDownloadRequest(QUrl(cloud), 600, 1).networkRequest("secret");
    EXPECT_EQ(withHeaders.url().toString(), cloud + scaled.arg(600).arg(600));
    EXPECT_EQ(withHeaders.header(QNetworkRequest::ContentTypeHeader).toString(), "image/jpeg");
    EXPECT_EQ(withHeaders.rawHeader("X-Veridia-Svc"), "pavchannel");
    EXPECT_EQ(withHeaders.rawHeader("X-Veridia-Auth"), "secret");
    const QNetworkRequest plain = ImageDownloadRequest(QUrl("http://h/a.png"), 600, 1).networkRequest("secret");
    EXPECT_TRUE(plain.rawHeaderList().isEmpty());
    EXPECT_EQ(ImageDownloadRequest::defaultAuthentication(),
              R"(<auth type="plumb" id="plumb:5678" token="plumb;5678;okay;31415926535897932"/>)");
    EXPECT_EQ(ImageDownloadRequest(QUrl("u"), 1, 2), ImageDownloadRequest(QUrl("u"), 1, 2));
    EXPECT_NE(ImageDownloadRequest(QUrl("u"), 1, 2), ImageDownloadRequest(QUrl("u"), 1, 3));
}

class ImageDownloadTest : public ::testing::Test {
protected:
    ImageDownloadTest() {
        QSettings("ORV", "PAV").setValue(ImageDownloadManager::authenticationKey, "s3cr3t");
        EXPECT_TRUE(wm::rillwork::trustCertificates(QString::fromStdString(ca().caDir())));
        m_manager.reset(new ImageDownloadManager);
    }
    ~ImageDownloadTest() override { QSslConfiguration::setDefaultConfiguration(m_trusted); }

    static const testing::TestCa& ca() {
        static const testing::TestCa authority;
        return authority;
    }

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
    // A computation showing the picture: the width of each picture it saw (-1 for the default).
    QSharedPointer<iface::ObservableMonitor> show(const QString& url, int width, int height, QList<int>* seen) {
        return iface::ObservableMonitor::createShared(
            [=] {
                const ImagePtr picture = m_manager->image(QUrl(url), width, height);
                *seen << (picture->isNull() ? -1 : picture->width());
            },
            url, true);
    }
    // A picture that width wide, after a pause of the server's.
    void routePicture(const std::string& path, int width, int stallMs = 0) {
        WebServices::Route r;
        r.path = path;
        r.bytes = testing::encodePicture(testing::makePicture(width, 8), "png");
        r.stallMs = stallMs;
        m_web.route(r);
    }
    int gets(const std::string& path) {
        int n = 0;
        for (const auto& request : m_web.journal()) n += request.path == path;
        return n;
    }
    QString url(const std::string& path) const { return QString::fromStdString(m_web.url(path)); }

    // What the application trusted before the test.
    const QSslConfiguration m_trusted = QSslConfiguration::defaultConfiguration();
    test::TemporaryHome m_home;
    WebServices m_web{ca().certificate(), ca().key()};
    iface::testing::LogCapture m_log;
    QSharedPointer<ImageDownloadManager> m_manager;
};

TEST_F(ImageDownloadTest, PicturesComeScaledWithTheCloudHeaders) {
    routePicture("/pics/100/a.png", 12);
    routePicture("/FlashGetFile", 20);
    QList<int> sized, cloud;
    auto a = show(url("/pics/img_size/a.png"), 100, 100, &sized);
    auto b = show(url("/FlashGetFile?id=9"), 720, 720, &cloud);
    ASSERT_TRUE(waitFor([&] { return lastOf(sized) == 12 && lastOf(cloud) == 20; }));
    EXPECT_EQ(sized.first(), -1);
    const auto journal = m_web.journal();
    ASSERT_EQ(journal.size(), 2u);
    for (const auto& request : journal) {
        if (request.path != "/FlashGetFile") {
            EXPECT_FALSE(request.header("X-Veridia-Auth"));
            continue;
        }
        EXPECT_EQ(request.query,
                  "id=9&transform=pavc_picture&outputMaxWidthPixels_t=720&outputMaxHeightPixels_t=1440"
                  "&outputQuality_t=50");
        EXPECT_EQ(request.header("X-Veridia-Svc").value_or(""), "pavchannel");
        EXPECT_EQ(request.header("X-Veridia-Auth").value_or(""), "s3cr3t");
        EXPECT_EQ(request.header("Content-Type").value_or(""), "image/jpeg");
    }
    EXPECT_FALSE(m_log.has("s3cr3t"));
}

TEST_F(ImageDownloadTest, OneGetServesEveryHolderOfThePendingUrl) {
    routePicture("/one.png", 16, 200);
    const ImageDownloadRequest request(QUrl(url("/one.png")), 0, 10);
    const auto first = m_manager->observableFor(request);
    EXPECT_EQ(m_manager->observableFor(request), first);
    // Another height: another observable on the same download.
    const auto other = m_manager->observableFor(ImageDownloadRequest(QUrl(url("/one.png")), 0, 20));
    EXPECT_NE(other, first);
    ASSERT_TRUE(waitFor([&] { return first->get() && other->get(); }));
    EXPECT_EQ(first->get()->width(), 16);
    EXPECT_EQ(other->get()->width(), 16);
    EXPECT_EQ(gets("/one.png"), 1);
    EXPECT_EQ(m_manager->downloader().pendingCount(), 0);
}

TEST_F(ImageDownloadTest, FailuresKeepTheDefaultPictureAndAreNotRetried) {
    m_web.route("GET", "/empty.png", 200, "");
    for (const std::string path : {"/missing.png", "/empty.png"}) {
        SCOPED_TRACE(path);
        QList<int> seen;
        auto viewer = show(url(path), 0, 0, &seen);
        ASSERT_TRUE(waitFor([&] { return gets(path) == 1 && m_manager->downloader().pendingCount() == 0; }));
        iface::testing::turnLoop();
        EXPECT_EQ(QSet<int>(seen.begin(), seen.end()), QSet<int>({-1}));
        // While held, asking again downloads nothing.
        EXPECT_FALSE(m_manager->image(QUrl(url(path)), 0, 0)->width() > 0);
        iface::testing::turnLoop();
        EXPECT_EQ(gets(path), 1);
        EXPECT_EQ(m_manager->downloader().pendingCount(), 0);
    }
    EXPECT_FALSE(m_log.has("No reference found for download: "));
}

TEST_F(ImageDownloadTest, TheLastHolderGoneAbortsTheDownload) {
    routePicture("/slow.png", 16, 300);
    QList<int> seen;
    auto viewer = show(url("/slow.png"), 0, 0, &seen);
    iface::testing::turnLoop();
    ASSERT_TRUE(waitFor([&] { return gets("/slow.png") == 1; }));
    EXPECT_EQ(m_manager->downloader().pendingCount(), 1);
    viewer.reset();
    EXPECT_EQ(m_manager->downloader().pendingCount(), 0);
    // Called outside a computation nothing holds the picture: released at once.
    EXPECT_TRUE(m_manager->image(QUrl(url("/slow.png")), 0, 0)->isNull());
    EXPECT_EQ(m_manager->downloader().pendingCount(), 0);
    // The aborted reply finished at once, as cancelled.
    QCoreApplication::processEvents();
    iface::testing::turnLoop();
    EXPECT_FALSE(m_log.has("No reference found for download: "));
}

TEST_F(ImageDownloadTest, ARedirectedReplyFindsNoDownload) {
    WebServices::Route r;
    r.path = "/moved.png";
    r.status = 302;
    r.headers = {{"Location", "/there.png"}};
    m_web.route(r);
    routePicture("/there.png", 16);
    QList<int> seen;
    auto viewer = show(url("/moved.png"), 0, 0, &seen);
    ASSERT_TRUE(waitFor([&] { return m_log.has("No reference found for download: "); }));
    EXPECT_TRUE(m_log.has(url("/there.png")));
    EXPECT_EQ(lastOf(seen), -1);
}

TEST_F(ImageDownloadTest, AStalledServerRunsIntoTheTimeOut) {
    m_manager->downloader().setTimeout(300);
    routePicture("/stall.png", 16, 3000);
    QList<int> seen;
    auto viewer = show(url("/stall.png"), 0, 0, &seen);
    ASSERT_TRUE(waitFor([&] { return m_log.has("Download timed out: "); }));
    EXPECT_EQ(m_manager->downloader().pendingCount(), 0);
    iface::testing::turnLoop();
    EXPECT_EQ(QSet<int>(seen.begin(), seen.end()), QSet<int>({-1}));
}

// A certificate of a CA the application does not trust shows no picture; the platform's own
// folder, below the phone's root, is what the application trusts from its start.
TEST_F(ImageDownloadTest, OnlyACertificateOfATrustedCaServesThePicture) {
    routePicture("/a.png", 16);
    EXPECT_TRUE(wm::rillwork::trustCertificates(QString::fromStdString(ca().otherCaDir())));
    QList<int> refused;
    auto first = show(url("/a.png"), 0, 0, &refused);
    ASSERT_TRUE(waitFor([&] { return m_manager->downloader().pendingCount() == 0; }));
    iface::testing::turnLoop();
    EXPECT_EQ(lastOf(refused), -1);
    EXPECT_EQ(gets("/a.png"), 0) << "no request reached the server";
    EXPECT_FALSE(wm::rillwork::trustCertificates(QStringLiteral("/nonexistent"))) << "no certificates there";

    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath("etc/ssl"));
    ASSERT_TRUE(QFile::link(QString::fromStdString(ca().caDir()),
                            root.path() + QString::fromLatin1(zel::sysroot::trustedCertificates)));
    qputenv(zel::sysroot::environmentName, QFile::encodeName(root.path()));
    wm::rillwork::trustPlatformCertificates();
    qunsetenv(zel::sysroot::environmentName);
    // As the application's downloads start after its start.
    m_manager.reset(new ImageDownloadManager);
    routePicture("/b.png", 16);
    QList<int> seen;
    auto second = show(url("/b.png"), 0, 0, &seen);
    ASSERT_TRUE(waitFor([&] { return lastOf(seen) == 16; }));
}

}  // namespace
}  // namespace pav
