// The image streamer over a pipe fed as the core writes its streams: one observable and one request
// per key while shown, the image from the last chunk, a version change in flight, errors, a
// resynchronisation, and a key released while its request waits; the image tracker's value.
#include "iface/ObservableMonitor.h"
#include "iface/Realm.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/ImageStreamer.h"
#include "pav/ImageTrackerObservableValue.h"
#include "pav/qstringHash.h"
#include "testing/Pictures.h"

#include <gtest/gtest.h>

#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>

namespace pav {
namespace {

using ImagePtr = ImageStreamer::ImagePtr;

class ImageStreamerTest : public ::testing::Test {
protected:
    ImageStreamerTest() {
        m_versions["alice"] = iface::testing::makeCell(1);
        m_versions["bob"] = iface::testing::makeCell(1);
        m_versions["nobody"] = iface::testing::makeCell(0);
    }

    // A tracked computation showing the key's image; each run records whether it had one.
    QSharedPointer<iface::ObservableMonitor> show(const QString& key, QList<int>* widths) {
        return iface::ObservableMonitor::createShared(
            [this, key, widths] {
                const ImagePtr image = m_streamer.image(key);
                *widths << (image ? image->width() : 0);
            },
            key, true);
    }
    void answer(const QString& id, const QByteArray& bytes) {
        m_pipe.deliver(QString(R"({"stream":{"id":"%1","value":"%2","last":true}})")
                           .arg(id, QString::fromLatin1(bytes.toBase64())));
        iface::testing::turnLoop();
    }
    void fail(const QString& id) {
        m_pipe.deliver(QString(R"({"streamError":{"id":"%1"}})").arg(id));
        iface::testing::turnLoop();
    }
    static QByteArray picture(int width) {
        return QByteArray::fromStdString(testing::encodePicture(testing::makePicture(width, 10), "png"));
    }

    test::ListPipe m_pipe;
    QSharedPointer<JsonStream> m_stream{new JsonStream(m_pipe.lists->pipe())};
    QSharedPointer<StreamQueue> m_queue{new StreamQueue(iface::Realm::getDefault())};
    QMap<QString, iface::testing::CellRef> m_versions;
    // "key id" of each request sent.
    QStringList m_requests;
    QStringList m_ids;
    ImageStreamer m_streamer{m_stream, m_queue,
                             [this](const QString& key) {
                                 m_ids << m_stream->newStreamId();
                                 m_requests << key;
                                 return m_ids.last();
                             },
                             [this](const QString& key) {
                                 const int v = m_versions.value(key)->get();
                                 return v ? QString::number(v) : QString();
                             }};
};

TEST_F(ImageStreamerTest, TwoViewersShareOneObservableAndOneRequest) {
    QList<int> first, second;
    auto a = show("alice", &first);
    auto b = show("alice", &second);
    iface::testing::turnLoop();
    EXPECT_EQ(m_requests, QStringList({"alice"}));
    EXPECT_EQ(first, QList<int>({0}));
    answer(m_ids.last(), picture(30));
    EXPECT_EQ(first.last(), 30);
    EXPECT_EQ(second.last(), 30);
    EXPECT_EQ(m_requests.size(), 1);
    EXPECT_TRUE(m_stream->pendingIds().isEmpty());
}

TEST_F(ImageStreamerTest, AKeyWithoutVersionSendsNothing) {
    QList<int> widths;
    auto viewer = show("nobody", &widths);
    iface::testing::turnLoop();
    EXPECT_TRUE(m_requests.isEmpty());
    EXPECT_EQ(widths, QList<int>({0}));
}

TEST_F(ImageStreamerTest, AVersionChangeInFlightGivesExactlyOneFurtherRequest) {
    QList<int> widths;
    auto viewer = show("alice", &widths);
    iface::testing::turnLoop();
    ASSERT_EQ(m_requests.size(), 1);
    m_versions["alice"]->set(2);
    iface::testing::turnLoop();
    m_versions["alice"]->set(3);
    iface::testing::turnLoop();
    EXPECT_EQ(m_requests.size(), 1);
    answer(m_ids[0], picture(30));
    // The stale bytes are not shown; the newest version is asked for once.
    EXPECT_EQ(widths.last(), 0);
    ASSERT_EQ(m_requests, QStringList({"alice", "alice"}));
    answer(m_ids[1], picture(40));
    EXPECT_EQ(widths.last(), 40);
    EXPECT_EQ(m_requests.size(), 2);
}

TEST_F(ImageStreamerTest, AnErrorShowsTheDefaultAndALaterVersionAsksAgain) {
    QList<int> widths;
    auto viewer = show("alice", &widths);
    iface::testing::turnLoop();
    answer(m_ids.last(), picture(30));
    m_versions["alice"]->set(2);
    iface::testing::turnLoop();
    ASSERT_EQ(m_requests.size(), 2);
    fail(m_ids.last());
    EXPECT_EQ(widths.last(), 0);
    EXPECT_EQ(m_requests.size(), 2);
    m_versions["alice"]->set(3);
    iface::testing::turnLoop();
    ASSERT_EQ(m_requests.size(), 3);
    answer(m_ids.last(), picture(50));
    EXPECT_EQ(widths.last(), 50);
}

TEST_F(ImageStreamerTest, AResynchronisationAsksAgainWithoutAVersionChange) {
    QList<int> widths;
    auto viewer = show("alice", &widths);
    iface::testing::turnLoop();
    ASSERT_EQ(m_requests.size(), 1);
    m_pipe.resynch();
    iface::testing::turnLoop();
    ASSERT_EQ(m_requests.size(), 2);
    answer(m_ids.last(), picture(20));
    EXPECT_EQ(widths.last(), 20);
}

TEST_F(ImageStreamerTest, AKeyReleasedWhileQueuedIsNeverRequested) {
    // Both wait for the queue's turn; nobody shows Bob any more before it comes.
    auto alice = iface::ObservableTracker::track([&] { m_streamer.image("alice"); });
    auto bob = iface::ObservableTracker::track([&] { m_streamer.image("bob"); });
    EXPECT_EQ(m_queue->size(), 2);
    bob.reset();
    EXPECT_EQ(m_queue->size(), 1);
    iface::testing::turnLoop();
    EXPECT_EQ(m_requests, QStringList({"alice"}));
    answer(m_ids[0], picture(30));
    EXPECT_EQ(m_requests, QStringList({"alice"}));
}

TEST_F(ImageStreamerTest, TheNewestRequestGoesFirstAndAReleaseInFlightLetsTheNextGo) {
    auto alice = iface::ObservableTracker::track([&] { m_streamer.image("alice"); });
    auto bob = iface::ObservableTracker::track([&] { m_streamer.image("bob"); });
    iface::testing::turnLoop();
    ASSERT_EQ(m_requests, QStringList({"bob"}));
    bob.reset();
    EXPECT_TRUE(m_stream->pendingIds().isEmpty());
    iface::testing::turnLoop();
    EXPECT_EQ(m_requests, QStringList({"bob", "alice"}));
    answer(m_ids[1], picture(30));
    EXPECT_EQ(m_streamer.image("alice")->width(), 30);
}

TEST_F(ImageStreamerTest, TheConverterDecidesWhatBytesBecome) {
    iface::testing::LogCapture log;
    EXPECT_FALSE(ImageStreamer::createImageFromBytes(QByteArray()));
    EXPECT_TRUE(log.has("createImage, empty byte array"));
    EXPECT_TRUE(ImageStreamer::createImageFromBytes("junk")->isNull());
    m_streamer.setConverter([](const QByteArray& bytes) { return ImagePtr(new wm::rillwork::Image(bytes + "")); });
    QList<int> widths;
    auto viewer = show("bob", &widths);
    iface::testing::turnLoop();
    answer(m_ids.last(), picture(12));
    EXPECT_EQ(widths.last(), 12);
}

TEST(QStringHashTest, CombinesTheCodeUnitsAsBoostDoes) {
    EXPECT_EQ(qstringHash(QString()), 0u);
    // 0 ^ ('a' + 0x9E3779B9)
    EXPECT_EQ(qstringHash("a"), 0x9E3779B9u + 97u);
    const std::uint32_t one = 0x9E3779B9u + 97u;
    EXPECT_EQ(qstringHash("ab"), one ^ (98u + 0x9E3779B9u + (one << 6) + (one >> 2)));
    EXPECT_NE(qstringHash("ab"), qstringHash("ba"));
}

TEST(ImageTrackerObservableValueTest, PublishesThePictureOnEveryStateChange) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/p.png";
    QImage(3, 3, QImage::Format_RGB32).save(path);
    for (const auto& c : {std::make_pair(path, false), std::make_pair(dir.path() + "/missing.png", true)}) {
        QExplicitlySharedDataPointer<ImageTrackerObservableValue> value(
            new ImageTrackerObservableValue(QUrl::fromLocalFile(c.first).toString()));
        const ImagePtr initial = value->get();
        ASSERT_TRUE(initial);
        EXPECT_TRUE(initial->isNull());
        int notified = 0;
        QObject::connect(value.data(), &iface::ObservableImpl::observableChanged, [&] { ++notified; });
        iface::testing::turnLoop();
        EXPECT_EQ(notified, 1);
        EXPECT_NE(value->get(), initial);
        EXPECT_EQ(value->get()->isNull(), c.second);
    }
}

}  // namespace
}  // namespace pav
