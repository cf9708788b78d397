// The transfer manager on two phones, A and B, contacts of each other: a binary file from A's UI to
// B, found by B's monitored lookup, accepted and stored byte for byte, with progress on A's list
// that never repeats a record; then a second file that B cancels, aborted on both sides.
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "pav/ConversationManager.h"
#include "pav/FileTransferManager.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/PPSManager.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <memory>
#include <string>

namespace pav {
namespace {

using pav::testing::phone::CorePhone;
using pav::testing::phone::Service;
using test::afterUiEvents;

// Each phone knows the other as its first user.
const QString peer = "pavpim://user/id/1";

struct Ui {
    explicit Ui(CorePhone& phone) {
        phone.useZeld();
        pipe.reset(new PPSManager("/pps/services/pavcore/pav", "pav", "pav", "?backlog=2048"));
        const QSharedPointer<ListApiMultiplexer> lists(new ListApiMultiplexer(pipe));
        manager = std::make_unique<FileTransferManager>(lists);
        chats = std::make_unique<ConversationManager>(lists);
    }
    QSharedPointer<PPSManager> pipe;
    std::unique_ptr<FileTransferManager> manager;
    std::unique_ptr<ConversationManager> chats;
};

QByteArray sha1(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
}

// The id of the nth transfer the core listed to its UIs.
QString listedTransfer(CorePhone& phone, std::size_t nth) {
    const std::string head = "{\"listAdd\":{\"type\":\"fileTransfer\",\"elements\":[{\"id\":\"";
    std::size_t seen = 0;
    for (const std::string& reply : phone.received()) {
        const std::size_t at = reply.find(head);
        if (at == std::string::npos || seen++ != nth) continue;
        const std::size_t from = at + head.size();
        return QString::fromStdString(reply.substr(from, reply.find('"', from) - from));
    }
    return QString();
}

class FileTransfersProcessTest : public test::TwoCorePhonesTest {
protected:
    FileTransfersProcessTest() {
        m_timeoutMs = 120000;
        // B's downloads folder, where its core's defaults put what it accepts.
        m_received = QString::fromStdString(m_b.root()) + "/accounts/1000/shared/downloads";
        const QString outbox = QString::fromStdString(m_a.home()) + "/tmp/transfer";
        QDir().mkpath(outbox);
        m_source = outbox + "/bytes.bin";
        QByteArray bytes;
        for (int i = 0; i < 256; ++i) bytes.append(static_cast<char>(i));
        QFile file(m_source);
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }
    // Both phones set up, contacts of each other, each UI's pipe open and A's chat with B started.
    void start(pav::testing::Script& script) {
        pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
        pav::testing::phone::setUpPhones(script, m_server, {&m_a, &m_b});
        script
            .step(
                "contacts through the server's contact lists, each on a client that takes any file",
                [this] {
                    const auto version = orv::orv_im::ClientVersion::Version10_0;
                    ASSERT_TRUE(m_server.addContact(m_a, m_b, "Bea", version));
                    ASSERT_TRUE(m_server.addContact(m_b, m_a, "Al", version));
                },
                [this] { return m_a.saw("\"type\":\"contact\"") && m_b.saw("\"type\":\"contact\""); })
            .step(
                "each phone's UI opens its pipe",
                [this] {
                    m_uiA = std::make_unique<Ui>(m_a);
                    m_uiB = std::make_unique<Ui>(m_b);
                },
                afterUiEvents([this] { return m_uiA->pipe->connected().get() && m_uiB->pipe->connected().get(); }))
            .step(
                "A opens its chat with B", [this] { m_uiA->chats->startChat(peer); },
                [this] { return m_a.saw("{\"listAdd\":{\"type\":\"conversation\""); });
    }
    void stop() {
        m_uiA.reset();
        m_uiB.reset();
        pav::testing::phone::stopPhones({&m_a, &m_b});
    }

    QString m_received;
    QString m_source;
    std::unique_ptr<Ui> m_uiA;
    std::unique_ptr<Ui> m_uiB;
};

TEST_F(FileTransfersProcessTest, AFileFromAToBAndOneThatBCancels) {
    QExplicitlySharedDataPointer<iface::ObservableListImpl<FileTransfer>> listA;
    QList<FileTransfer> updatesA;  // each record before and after an itemUpdated, in pairs
    FileTransfer lastA;
    std::unique_ptr<iface::ObservableListImplFunctorAdapter> watch;
    QString id;
    QList<FileTransfer> seenB;
    QSharedPointer<iface::ObservableMonitor> bubble;
    QString second;
    pav::testing::Script script;
    start(script);
    script
        .step(
            "A's UI holds its transfer list and sends B a file",
            [&] {
                listA = m_uiA->manager->fileTransfers();
                watch = std::make_unique<iface::ObservableListImplFunctorAdapter>(
                    listA.data(), [&](int i) { lastA = listA->at(i); },
                    [&](int i) {
                        updatesA << lastA << listA->at(i);
                        lastA = listA->at(i);
                    },
                    [](int) {}, [](const iface::ObservableListBase::Mapper&) {});
                m_uiA->manager->sendFileTransfer(m_source, {peer}, "every byte");
            },
            afterUiEvents([&] { return listA->size() == 1 && !listedTransfer(m_b, 0).isEmpty(); }))
        .step(
            "B's bubble looks the offer up: nothing at first, then the offer",
            [&] {
                EXPECT_EQ(listA->at(0).description(), "every byte");
                EXPECT_FALSE(listA->at(0).incoming());
                id = listedTransfer(m_b, 0);
                bubble = iface::ObservableMonitor::createShared([&] { seenB << m_uiB->manager->fileTransfer(id); },
                                                                "bubble", true);
            },
            afterUiEvents([&] { return seenB.size() >= 2 && seenB.last().status() == "Request"; }))
        .step(
            "B accepts it",
            [&] {
                EXPECT_EQ(seenB.first(), FileTransfer());
                EXPECT_EQ(seenB.last().description(), "every byte");
                EXPECT_EQ(seenB.last().totalSize(), 256);
                EXPECT_TRUE(seenB.last().incoming());
                m_uiB->manager->acceptFileTransfer(id, m_received + "/bytes.bin");
            },
            afterUiEvents([&] {
                return seenB.last().status() == "Done" && listA->size() == 1 && listA->at(0).status() == "Done";
            }))
        .step(
            "the file arrived whole; A sends a second one",
            [&] {
                EXPECT_EQ(sha1(m_received + "/bytes.bin"), sha1(m_source));
                EXPECT_EQ(sha1(m_source), "4916d6bdb7f78e6803698cab32d1586ea457dfc8");
                m_uiA->manager->sendFileTransfer(m_source, {peer}, "not wanted");
            },
            afterUiEvents([&] { return !listedTransfer(m_b, 1).isEmpty(); }))
        .step(
            "B cancels it: aborted on both sides",
            [&] {
                second = listedTransfer(m_b, 1);
                m_uiB->manager->cancelFileTransfer(second);
            },
            afterUiEvents([&] {
                // The bubble's monitor keeps B's list.
                return m_uiB->manager->fileTransfer(second).status() == "Aborted" && listA->size() == 2 &&
                       listA->at(1).status() == "Aborted";
            }))
        .step(
            "A clears its transfers: requests its core has no handler for",
            [&] {
                m_uiA->manager->clearFileTransfer(listA->at(0).id());
                m_uiA->manager->clearAllFileTransfers();
                m_uiA->manager->deletePicture("1");
            },
            [this] {
                return pav::testing::phone::inOrder(m_a.log(), {"Ignoring unknown \"fileTransferClear\" message",
                                                                "Ignoring unknown \"fileTransferClearAll\" message",
                                                                "Ignoring unknown \"pictureDelete\" message"});
            })
        .step(
            "A's core still serves its UI: a third file reaches B",
            [&] { m_uiA->manager->sendFileTransfer(m_source, {peer}, "still here"); },
            afterUiEvents([&] { return listA->size() == 3 && !listedTransfer(m_b, 2).isEmpty(); }));
    ASSERT_EQ(run(script), "");
    for (int i = 0; i + 1 < updatesA.size(); i += 2) EXPECT_FALSE(updatesA[i] == updatesA[i + 1]) << i;
    bubble.reset();
    watch.reset();
    listA.reset();
    stop();
}

// A picture: B gets the small copy at once, asks for the larger one and A sends it, the source byte
// for byte; a second larger copy that A declines, on both sides; an accept of a settled picture.
TEST_F(FileTransfersProcessTest, APictureAndItsLargerCopyOnRequest) {
    const QString photo = QString::fromStdString(m_a.home()) + "/tmp/transfer/photo.jpg";
    const std::string source = pav::testing::encodePicture(pav::testing::makePicture(800, 600, true), "jpeg", 90);
    {
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source.data(), static_cast<qint64>(source.size()));
    }
    QExplicitlySharedDataPointer<iface::ObservableListImpl<PictureTransfer>> picturesA;
    QExplicitlySharedDataPointer<iface::ObservableListImpl<PictureTransfer>> picturesB;
    PictureTransfer onB;
    pav::testing::Script script;
    start(script);
    script
        .step(
            "A's and B's UIs hold their picture lists; A sends a photo",
            [&] {
                picturesA = m_uiA->manager->pictureTransfers();
                picturesB = m_uiB->manager->pictureTransfers();
                m_uiA->manager->sendFileTransfer(photo, {peer}, "look");
            },
            afterUiEvents(
                [&] { return picturesA->size() == 1 && picturesB->size() == 1 && picturesB->at(0).success(); }))
        .step(
            "B has the small copy and asks for the larger one",
            [&] {
                onB = picturesB->at(0);
                EXPECT_TRUE(onB.incoming());
                EXPECT_TRUE(onB.higherQualityAvailable());
                EXPECT_FALSE(onB.smallestPicturePath().isEmpty());
                m_uiB->manager->requestHigherQualityPicture(onB.id());
            },
            afterUiEvents([&] { return picturesA->at(0).higherQualityRequestReceived(); }))
        .step(
            "A accepts: B's record names the larger copy",
            [&] { m_uiA->manager->acceptHigherQualityPicture(picturesA->at(0).id()); }, afterUiEvents([&] {
                const PictureTransfer now = m_uiB->manager->pictureTransfer(onB.id());
                return now.largestPicturePath() != now.smallestPicturePath() && now.success();
            }))
        .step(
            "the larger copy is the source; A sends a second photo",
            [&] {
                QFile file(m_uiB->manager->pictureTransfer(onB.id()).largestPicturePath());
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_TRUE(file.readAll() == QByteArray::fromStdString(source));
                m_uiA->manager->sendFileTransfer(photo, {peer}, "and this");
            },
            afterUiEvents(
                [&] { return picturesA->size() == 2 && picturesB->size() == 2 && picturesB->at(1).success(); }))
        .step(
            "B asks for the larger copy of the second",
            [&] { m_uiB->manager->requestHigherQualityPicture(picturesB->at(1).id()); },
            afterUiEvents([&] { return picturesA->at(1).higherQualityRequestReceived(); }))
        .step(
            "A declines it; B accepts the first picture again",
            [&] {
                m_uiA->manager->cancelPicture(picturesA->at(1).id());
                m_uiB->manager->acceptPicture(onB.id());
            },
            afterUiEvents([&] {
                // The first picture is settled: its accept is logged and dropped.
                return picturesA->at(1).mostRecentError() == "Declined" &&
                       picturesB->at(1).mostRecentError() == "Declined" &&
                       m_b.logged("Ignoring request to accept unknown or wrong kind of incoming picture transfer");
            }));
    ASSERT_EQ(run(script), "");
    picturesA.reset();
    picturesB.reset();
    stop();
}

}  // namespace
}  // namespace pav
