// The transfer manager over a multiplexer whose pipe keeps what is sent: the ten requests on the
// wire, lookups outside (kept and answered later) and inside a tracked evaluation, progress changes
// of one transfer, and the larger pictures this phone's storage keeps waiting.
#include "iface/ObservableListImplFunctorAdapter.h"
#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/FileTransferManager.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include <functional>

namespace pav {
namespace {

const char* const transferList =
    R"({"listChunk":{"type":"fileTransfer","elements":[)"
    R"({"id":"7","totalSize":256,"currentSize":0,"incoming":true,"status":"Request","abortReason":"",)"
    R"("path":"","contentType":"application/octet-stream","description":"all bytes",)"
    R"("userUri":"pavpim://user/id/1","suggestedFilename":"bytes.bin"}],"last":true}})";

const FileTransfer listed("7", "Request", "", "", "application/octet-stream", "all bytes", "pavpim://user/id/1", true,
                          256, 0, "bytes.bin");

class FileTransferManagerTest : public ::testing::Test {
protected:
    test::ListPipe m_pipe;
    FileTransferManager m_manager{m_pipe.lists};
};

TEST_F(FileTransferManagerTest, EveryRequestGoesOnTheWireAsGivenEachTime) {
    struct Case {
        std::function<void()> request;
        QString sent;
    };
    const Case cases[] = {
        {[&] {
             m_manager.sendFileTransfer("/tmp/a \"b\".bin", {"pavpim://user/id/1", "pavpim://conversation/c"}, "d");
         },
         R"({"fileTransferSend":{"path":"/tmp/a \"b\".bin","to":["pavpim://user/id/1","pavpim://conversation/c"],"description":"d"}})"},
        {[&] { m_manager.sendFileTransfer("/p", {}, ""); },
         R"({"fileTransferSend":{"path":"/p","to":[],"description":""}})"},
        {[&] { m_manager.acceptFileTransfer("7", "/home/x/"); },
         R"({"fileTransferAccept":{"id":"7","path":"/home/x/"}})"},
        {[&] { m_manager.cancelFileTransfer("7"); }, R"({"fileTransferCancel":{"id":"7"}})"},
        {[&] { m_manager.clearFileTransfer("7"); }, R"({"fileTransferClear":{"id":"7"}})"},
        {[&] { m_manager.clearAllFileTransfers(); }, R"({"fileTransferClearAll":{}})"},
        {[&] { m_manager.acceptPicture("p1"); }, R"({"pictureAcceptSend":{"id":"p1"}})"},
        {[&] { m_manager.cancelPicture(""); }, R"({"pictureCancel":{"id":""}})"},
        {[&] { m_manager.deletePicture("p1"); }, R"({"pictureDelete":{"id":"p1"}})"},
        {[&] { m_manager.requestHigherQualityPicture("p1"); }, R"({"pictureRequestHigherQuality":{"id":"p1"}})"},
        {[&] { m_manager.acceptHigherQualityPicture("p1"); }, R"({"pictureAcceptHigherQuality":{"id":"p1"}})"},
    };
    for (const Case& c : cases) {
        c.request();
        c.request();
        EXPECT_EQ(m_pipe.takeSent(), QStringList({c.sent, c.sent}));
    }
}

TEST_F(FileTransferManagerTest, AnUntrackedLookupAsksOnceAndIsAnsweredLater) {
    EXPECT_EQ(m_manager.fileTransfer(""), FileTransfer());
    EXPECT_EQ(m_manager.pictureTransfer(""), PictureTransfer());
    EXPECT_EQ(m_pipe.takeSent(), QStringList());

    // The list made for the lookup stays with the manager: asked for once, then answering.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(m_manager.fileTransfer("7"), FileTransfer()) << round;
        EXPECT_EQ(m_manager.pictureTransfer("p1"), PictureTransfer()) << round;
        iface::testing::turnLoop();
        EXPECT_EQ(m_pipe.takeSent(), round == 0 ? QStringList({R"({"requestListAll":{"type":"fileTransfer"}})",
                                                               R"({"requestListAll":{"type":"picture"}})"})
                                                : QStringList())
            << round;
    }
    const auto files = m_manager.fileTransfers();
    const auto pictures = m_manager.pictureTransfers();
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
    m_pipe.deliver(R"({"listAll":{"type":"fileTransfer"}})");
    m_pipe.deliver(transferList);
    EXPECT_EQ(m_manager.fileTransfer("7"), listed);
    EXPECT_EQ(m_manager.fileTransfer("8"), FileTransfer());
}

TEST_F(FileTransferManagerTest, AMonitoredLookupFindsTheTransferOnceTheListArrives) {
    QList<FileTransfer> seen;
    const auto bubble =
        iface::ObservableMonitor::createShared([&] { seen << m_manager.fileTransfer("7"); }, "bubble", true);
    iface::testing::turnLoop();
    EXPECT_EQ(seen, QList<FileTransfer>({FileTransfer()}));
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestListAll":{"type":"fileTransfer"}})"}));

    m_pipe.deliver(R"({"listAll":{"type":"fileTransfer"}})");
    m_pipe.deliver(transferList);
    iface::testing::turnLoop();
    EXPECT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.value(1), listed);
    EXPECT_EQ(m_pipe.takeSent(), QStringList());
}

TEST_F(FileTransferManagerTest, ProgressChangesOnlyTheCurrentSize) {
    const auto list = m_manager.fileTransfers();
    m_pipe.deliver(R"({"listAll":{"type":"fileTransfer"}})");
    m_pipe.deliver(transferList);
    ASSERT_EQ(list->size(), 1);
    int updates = 0;
    iface::ObservableListImplFunctorAdapter watch(
        list.data(), [](int) {}, [&](int) { ++updates; }, [](int) {}, [](const iface::ObservableListBase::Mapper&) {});

    m_pipe.deliver(R"({"listChange":{"type":"fileTransfer","elements":[{"id":"7","currentSize":128}]}})");
    iface::testing::turnLoop();
    EXPECT_EQ(updates, 1);
    FileTransfer progressed = listed;
    progressed.setCurrentSize(128);
    EXPECT_EQ(m_manager.fileTransfer("7"), progressed);

    m_pipe.deliver(
        R"({"listChange":{"type":"fileTransfer","elements":[{"id":"7","currentSize":128,"status":"Request"}]}})");
    m_pipe.deliver(R"({"listChange":{"type":"fileTransfer","elements":[{"id":"7","totalSize":"512"}]}})");
    iface::testing::turnLoop();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(m_manager.fileTransfer("7"), progressed);
}

// A larger picture the user let go that the core refused to send for this phone's storage waits,
// as far as the UI knows, while its record stands as it was: the store can't take what becomes of it.
TEST_F(FileTransferManagerTest, ALargerPictureTheStorageStoppedWaitsWhileItsRecordStands) {
    const auto list = m_manager.pictureTransfers();
    m_pipe.deliver(R"({"listAll":{"type":"picture"}})");
    m_pipe.deliver(R"({"listChunk":{"type":"picture","elements":[)"
                   R"({"id":"3","status":"Progressing","currentSize":100},{"id":"4","status":"Idle"},)"
                   R"({"id":"5","status":"RequestHigherQuality"}],"last":true}})");
    ASSERT_EQ(list->size(), 3);
    QStringList seen;
    const auto monitor = iface::ObservableMonitor::createShared(
        [&] { seen << m_manager.storageWait("3") + "|" + m_manager.storageWait("5"); }, QString(), true);
    const auto refuse = [this](const char* error) {
        m_pipe.deliver(
            QStringLiteral(R"({"requestError":{"request":"pictureAcceptHigherQuality","error":"%1"}})").arg(error));
        iface::testing::turnLoop();
    };
    iface::testing::turnLoop();
    refuse("StorageError");
    EXPECT_EQ(m_manager.storageWait("3"), "") << "not let go";
    for (const char* id : {"3", "4", "5"}) m_manager.acceptHigherQualityPicture(id);
    refuse("Failed");
    EXPECT_EQ(m_manager.storageWait("3"), "") << "not the storage";
    refuse("StorageFull");
    EXPECT_EQ(m_manager.storageWait("3"), "StorageFull");
    EXPECT_EQ(m_manager.storageWait("4"), "") << "it went";
    EXPECT_EQ(m_manager.storageWait("5"), "StorageFull");
    EXPECT_EQ(seen.last(), "StorageFull|StorageFull");

    // Its record moves: whatever became of it, the record says.
    m_pipe.deliver(R"({"listChange":{"type":"picture","elements":[{"id":"3","currentSize":200}]}})");
    iface::testing::turnLoop();
    EXPECT_EQ(seen.last(), "|StorageFull");
    // Let go again, it waits no more until refused again.
    m_manager.acceptHigherQualityPicture("5");
    iface::testing::turnLoop();
    EXPECT_EQ(seen.last(), "|");
}

}  // namespace
}  // namespace pav
