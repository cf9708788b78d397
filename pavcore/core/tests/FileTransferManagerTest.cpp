// The file transfer manager of one phone over a real store, real files and a server link whose
// datagrams are recorded: what goes to the peer, what the records hold and what the UI is told.
#include "pavcore/core/core/ConversationManager.h"
#include "pavcore/core/core/FileTransferManager.h"
#include "pavcore/core/core/exceptions.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/tests/FileTransferSetup.h"
#include "pavcore/core/tests/ServerLinkFixture.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "runtime/db/Transaction.h"
#include "testing/FaultyVfs.h"
#include "testing/LogCapture.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>
#include <boost/optional/optional_io.hpp>

#include <algorithm>
#include <set>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using Blob = im::FileTransferBlob;
using Type = im::FileTransferType;
using Reason = data::FileTransfer::AbortReason;
using State = data::FileTransfer::State;
using Manager = core::FileTransferManager;

std::string const zwsp = "\xE2\x80\x8B";

class FileTransferManagerTest : public ServerLinkFixture {
protected:
    struct Core {
        Core(FileTransferManagerTest& test, std::function<void(Manager::Config&)> const& adjust)
            : setup(test.m_dir.file("transfers")),
              transfers(test.m_loop, *test.m_profile, test.database(), metrics(test), *test.m_link, test.m_ui,
                        conversations, *test.m_ids, setup.images, adjusted(setup.config, adjust)),
              conversations(test.database(), {}, *test.m_link, test.m_ui, transfers, *test.m_profile, *test.m_ids,
                            false) {}
        static Manager::Config const& adjusted(Manager::Config& config,
                                               std::function<void(Manager::Config&)> const& adjust) {
            if (adjust) adjust(config);
            return config;
        }
        static Manager::Metrics metrics(FileTransferManagerTest& test) {
            Manager::Metrics metrics;
            metrics.message = [&test](std::string const& s, std::string const& r, int) {
                test.m_metrics.push_back("message " + s + ">" + r);
            };
            metrics.pictureSent = [&test](unsigned raw, std::string const& category, unsigned sent,
                                          std::string const& extension) {
                test.m_metrics.push_back("pictureSent " + std::to_string(raw) + " " + category + " " +
                                         std::to_string(sent) + " " + extension);
            };
            return metrics;
        }
        FileTransferSetup setup;
        Manager transfers;
        core::ConversationManager conversations;
    };

    // A contact, its one-to-one chat and its participant.
    struct Chat {
        std::string pin;
        std::unique_ptr<data::User> user;
        std::unique_ptr<data::Conversation> conversation;
        Manager::Participants participants;
    };

    void SetUp() override {
        ServerLinkFixture::SetUp();
        completeSetup();
        build();
    }
    void TearDown() override {
        m_core.reset();
        ServerLinkFixture::TearDown();
    }
    void build(std::function<void(Manager::Config&)> adjust = {}) {
        m_core.reset();
        m_core = std::make_unique<Core>(*this, adjust);
    }
    Manager& manager() { return m_core->transfers; }
    FileTransferSetup& setup() { return m_core->setup; }

    Chat chat(int n, int clientVersion) {
        Chat chat;
        chat.pin = std::to_string(30000000 + n);
        long long const id = addUser(std::to_string(3000 + n), {chat.pin.c_str()});
        exec("update Users set DisplayName = 'Peer', ClientVersion = " + std::to_string(clientVersion) +
             " where UserId = " + std::to_string(id));
        addContact(id);
        chat.user = std::make_unique<data::User>(database(), id);
        std::unique_ptr<data::Participant> remote;
        chat.conversation = std::make_unique<data::Conversation>(data::Conversation::openOneToOne(
            database(), *chat.user, data::Conversation::ChatType::Contact, boost::none, &remote));
        chat.participants.push_back(std::move(remote));
        return chat;
    }
    void sendFile(Chat& chat, std::string const& name, std::string const& bytes,
                  std::string const& description = "see") {
        pav::testing::writeBytes(setup().sendPath(name), bytes);
        manager().sendFiles(setup().sendPath(name), *chat.conversation, chat.participants, description);
    }

    // Every FileTransferBlob the link sent, in order, with the transport id it took.
    struct Sent {
        std::uint32_t id;
        std::vector<std::string> pins;
        std::shared_ptr<Blob> blob;
    };
    std::vector<Sent> sent() const {
        std::vector<Sent> out;
        for (auto const& datagram : m_sent) {
            im::Deserializer const frame(datagram.frame.data(), datagram.frame.data() + datagram.frame.size());
            char const* position = frame.payloadBegin();
            if (position == frame.payloadEnd() || std::uint8_t(*position) != Blob::st_typeCode) continue;
            out.push_back(
                Sent{datagram.out.id, datagram.out.pins, std::make_shared<Blob>(position, frame.payloadEnd())});
        }
        return out;
    }
    std::vector<Type::type> sentTypes() const {
        std::vector<Type::type> types;
        for (auto const& s : sent()) types.push_back(s.blob->type());
        return types;
    }
    void receive(Chat const& chat, Blob const& blob) { manager().receive(blob, orv::pin::Pin(chat.pin)); }
    void report(std::uint32_t id, orv::qmt::DeliveryInfo::Type type, boost::optional<int> storeLoss = boost::none) {
        orv::qmt::DeliveryInfo info;
        info.messageId = id;
        info.type = type;
        info.storeLoss = storeLoss;
        manager().receiveDeliveryInfo(info);
    }

    long long lastRecord() { return number("select coalesce(max(FileTransferId), 0) from FileTransfers"); }
    long long state(long long id) {
        return number("select State from FileTransfers where FileTransferId = " + std::to_string(id));
    }
    long long reason(long long id) {
        return number("select coalesce(AbortReason, -1) from FileTransfers where FileTransferId = " +
                      std::to_string(id));
    }
    std::size_t stagingFiles() {
        std::size_t count = 0;
        for (auto const& entry : boost::filesystem::directory_iterator(setup().dir("staging"))) {
            (void)entry;
            ++count;
        }
        return count;
    }
    bool uiSaw(std::string const& fragment) const {
        for (auto const& text : m_ui_sent)
            if (text.find(fragment) != std::string::npos) return true;
        return false;
    }

    static Blob request(std::uint32_t fileId, std::string const& contentType, std::uint32_t size,
                        boost::optional<std::string> fileData = boost::none, std::string const& name = "x.bin") {
        return Blob(contentType, size, fileId, 0, Type::Request, name, std::move(fileData));
    }
    static Blob answer(std::uint32_t fileId, std::string const& contentType, Type::type type, std::uint32_t code = 0) {
        return Blob(contentType, 0, fileId, code, type);
    }
    static Blob chunk(std::uint32_t fileId, std::string const& contentType, std::uint16_t sequence, std::uint16_t total,
                      std::string const& data) {
        return Blob(contentType, 0, fileId, (std::uint32_t(sequence) << 16) | total, Type::Chunk, boost::none,
                    boost::none, boost::none, boost::none, boost::none,
                    std::make_unique<im::FileSlice>(data, 0, std::uint32_t(data.size())));
    }

    std::vector<std::string> m_metrics;
    std::unique_ptr<Core> m_core;
};

std::string smallJpeg() { return pav::testing::encodePicture(pav::testing::makePicture(200, 150), "jpeg", 80); }
std::string largeJpeg() { return pav::testing::encodePicture(pav::testing::makePicture(1600, 1200, true), "jpeg", 90); }

// The mechanism an offer takes by the peer's version and the file.
TEST_F(FileTransferManagerTest, mechanismFollowsThePeersVersion) {
    struct Row {
        int version;
        char const* name;
        std::string bytes;
        boost::optional<Type::type> sentType;  // none: refused before anything went out
        char const* contentType;
        // -1: no file data; 0: the small picture itself; otherwise the one indicator byte
        int fileData;
        long long recordState;
        long long recordReason;
    };
    std::string const vcard(20000, 'v');
    std::string const shortCard(100, 'v');
    std::vector<Row> const rows = {
        {514, "small.jpg", smallJpeg(), Type::Datagram, "image/jpeg", 0, State::Done, -1},
        {517, "small.jpg", smallJpeg(), Type::Request, "image/jpeg", 0, State::Offered, -1},
        {518, "small.jpg", smallJpeg(), Type::Request, "image/jpeg", 1, State::Progressing, -1},
        {1792, "big.JPG", largeJpeg(), Type::Request, "image/jpeg", 2, State::Progressing, -1},
        {514, "report.pdf", std::string(500, 'p'), boost::none, "application/pdf", -1, State::Aborted,
         Reason::GeneralFailure},
        {517, "report.pdf", std::string(500, 'p'), Type::Request, "application/pdf", -1, State::Offered, -1},
        {2560, "card.vcf", vcard, Type::Request, "text/x-vcard", -1, State::Offered, -1},
        {1536, "card.vcf", vcard, boost::none, "text/x-vcard", -1, State::Aborted, Reason::TooLarge},
        {512, "card.vcf", vcard, boost::none, "text/x-vcard", -1, State::Aborted, Reason::GeneralFailure},
        {2560, "card.vcf", shortCard, Type::Datagram, "text/x-vcard", -1, State::Done, -1},
        {517, "a.c", std::string(100, 'c'), Type::Request, "application/octet-stream", -1, State::Offered, -1},
        {514, "note.amr", std::string(100, 'a'), Type::Datagram, "audio/amr", -1, State::Done, -1},
    };
    int n = 0;
    for (Row const& row : rows) {
        SCOPED_TRACE(std::to_string(row.version) + " " + row.name);
        m_sent.clear();
        Chat peer = chat(++n, row.version);
        sendFile(peer, row.name, row.bytes, "a" + zwsp + "b");
        auto const blobs = sent();
        // The records are written on every path, and a picture's small copy keeps its own record.
        // The offer's main record: the file's, or the picture's large (else only) record.
        long long const record = number(
            "select coalesce(T.FileTransferId, PT.LargeFileTransferId, PT.SmallFileTransferId) from TextMessages T "
            "left join PictureTransfers PT on T.PictureTransferId = PT.PictureTransferId "
            "where T.TextMessageId = (select max(TextMessageId) from TextMessages)");
        EXPECT_EQ(row.recordState, state(record));
        EXPECT_EQ(row.recordReason, reason(record));
        if (!row.sentType) {
            EXPECT_TRUE(blobs.empty());
            continue;
        }
        ASSERT_FALSE(blobs.empty());
        Blob const& first = *blobs[0].blob;
        EXPECT_EQ(std::vector<std::string>{peer.pin}, blobs[0].pins);
        EXPECT_EQ(*row.sentType, first.type());
        EXPECT_EQ(row.contentType, first.contentType());
        EXPECT_EQ(peer.conversation->externalId, first.convId());
        if (row.fileData < 0 && first.type() == Type::Datagram) {
            EXPECT_EQ(row.bytes, first.fileData().value_or(""));
        } else if (row.fileData < 0) {
            EXPECT_FALSE(first.fileData());
        } else if (row.fileData == 0) {
            ASSERT_TRUE(first.fileData());
            EXPECT_GT(first.fileData()->size(), 1u);
            EXPECT_LE(first.fileData()->size(), 15360u);
        } else {
            ASSERT_TRUE(first.fileData());
            EXPECT_EQ(std::string(1, char(row.fileData)), *first.fileData());
        }
        if (row.fileData > 0) {
            // Extended: description, separator and the large-picture URI; the small picture's chunks follow.
            std::string const& text = *first.fileDescription();
            std::string const prefix = std::string("a b") + zwsp + (row.fileData == 2 ? "pav:" : "nul:");
            EXPECT_EQ(prefix, text.substr(0, prefix.size()));
            EXPECT_EQ(prefix.size() + 44, text.size());
            EXPECT_EQ(row.fileData == 2 ? std::uint32_t(row.bytes.size()) : 0u, first.blobId());
            ASSERT_GE(blobs.size(), 2u);
            EXPECT_EQ(Type::Chunk, blobs[1].blob->type());
            EXPECT_LE(first.fileSize(), 56320u);
        } else {
            EXPECT_EQ(std::string("a b"), first.fileDescription().value_or(""));
        }
    }
}

TEST_F(FileTransferManagerTest, chunksGoOutFiveAtATimeAgainstDeliveryReports) {
    Chat peer = chat(1, 517);
    std::string content;
    for (int i = 0; i < 10 * 15360 + 7; ++i) content += char('a' + i % 26);
    sendFile(peer, "long.pdf", content);
    ASSERT_EQ(std::vector<Type::type>{Type::Request}, sentTypes());
    std::uint32_t const fileId = sent()[0].blob->fileId();
    EXPECT_EQ(content.size(), sent()[0].blob->fileSize());
    receive(peer, answer(fileId, "application/pdf", Type::RequestAccepted));
    auto blobs = sent();
    ASSERT_EQ(6u, blobs.size());
    for (std::size_t i = 1; i < 6; ++i) {
        EXPECT_EQ(Type::Chunk, blobs[i].blob->type());
        EXPECT_EQ(((i - 1) << 16) | 11u, blobs[i].blob->blobId());
        EXPECT_EQ(content.substr((i - 1) * 15360, 15360), blobs[i].blob->fileSlice()->data());
    }
    report(blobs[1].id, orv::qmt::DeliveryInfo::Acked);
    EXPECT_EQ(6u, sent().size());
    report(blobs[1].id, orv::qmt::DeliveryInfo::Delivered);
    ASSERT_EQ(7u, sent().size());
    EXPECT_EQ((5u << 16) | 11u, sent()[6].blob->blobId());
    // A failed chunk ends the transfer: Error Interrupted to the peer, nothing more after it.
    report(blobs[2].id, orv::qmt::DeliveryInfo::Error);
    blobs = sent();
    ASSERT_EQ(8u, blobs.size());
    EXPECT_EQ(Type::Error, blobs[7].blob->type());
    EXPECT_EQ(2u, blobs[7].blob->blobId());
    long long const record = lastRecord();
    EXPECT_EQ(State::Aborted, state(record));
    EXPECT_EQ(Reason::GeneralFailure, reason(record));
    report(blobs[3].id, orv::qmt::DeliveryInfo::Delivered);
    EXPECT_EQ(8u, sent().size());
    EXPECT_EQ(0u, manager().outgoingCount());
    EXPECT_EQ(0u, stagingFiles());
}

// The store of this phone under a failing disk, made before the fixture opens it.
class FileTransferStoreFaultTest : public FileTransferManagerTest {
protected:
    pav::testing::FaultyVfs m_disk;
};

// A chunk that this phone's failing store can't send ends the transfer with the store's reason,
// recorded and told once the store takes it; the peer hears Interrupted, as of any sender's end.
// A chunk that never went out because the store lost its batch's work ends the transfer with this
// phone's storage as the reason, by the store's result code.
TEST_F(FileTransferManagerTest, aChunkTheStoresLossKeptFromGoingEndsWithTheStoragesReason) {
    struct Case {
        int storeLoss;
        Reason::type reason;
    };
    Case const cases[] = {
        {SQLITE_FULL, Reason::StorageFull}, {SQLITE_IOERR_WRITE, Reason::StorageError}, {0, Reason::StorageError}};
    Chat peer = chat(1, 517);
    for (Case const& c : cases) {
        sendFile(peer, "long.pdf", std::string(3 * 15360, 'x'));
        std::size_t const offered = sent().size() - 1;
        std::uint32_t const fileId = sent()[offered].blob->fileId();
        receive(peer, answer(fileId, "application/pdf", Type::RequestAccepted));
        ASSERT_EQ(offered + 4, sent().size());
        report(sent()[offered + 1].id, orv::qmt::DeliveryInfo::Error, c.storeLoss);
        EXPECT_EQ(State::Aborted, state(lastRecord())) << c.storeLoss;
        EXPECT_EQ(c.reason, reason(lastRecord())) << c.storeLoss;
        EXPECT_EQ(Type::Error, sent().back().blob->type()) << c.storeLoss;
    }
}

TEST_F(FileTransferStoreFaultTest, aChunkTheFailingStoreCantSendEndsTheTransferWithTheStoresReason) {
    Chat peer = chat(1, 517);
    sendFile(peer, "long.pdf", std::string(3 * 15360, 'l'));
    ASSERT_EQ(std::vector<Type::type>{Type::Request}, sentTypes());
    std::uint32_t const fileId = sent()[0].blob->fileId();
    long long const record = lastRecord();
    m_ui_sent.clear();
    // What the connection holds in memory must come from the disk again.
    sqlite3_db_release_memory(database().m_database.handle());
    m_disk.fail(pav::testing::FaultyVfs::Calls::Read, "master.db");
    receive(peer, answer(fileId, "application/pdf", Type::RequestAccepted));
    EXPECT_GT(m_disk.failures(), 0);
    EXPECT_EQ(0u, manager().outgoingCount());
    m_disk.clear();
    pav::testing::Script script;
    script.waitFor("the record and the peer's answer go once the store lets them", [this, record] {
        return state(record) == State::Aborted && !sent().empty() && sent().back().blob->type() == Type::Error;
    });
    ASSERT_EQ("", script.run(m_loop, 10000));
    EXPECT_EQ(Reason::StorageError, reason(record));
    EXPECT_TRUE(uiSaw("\"abortReason\":\"StorageError\"")) << ::testing::PrintToString(m_ui_sent);
    EXPECT_EQ(2u, sent().back().blob->blobId());
    for (auto const& each : sent()) EXPECT_NE(Type::Chunk, each.blob->type());
    EXPECT_EQ(0u, stagingFiles());
}

// The transport lost the reports of what it had: the chunks in flight go again, each once, with
// the bytes of its sequence, and the transfer goes on against the new sends' reports.
TEST_F(FileTransferManagerTest, chunksWhoseReportsTheTransportLostGoAgainAndTheTransferGoesOn) {
    Chat peer = chat(1, 517);
    std::string content;
    for (int i = 0; i < 8 * 15360 + 5; ++i) content += char('a' + i % 23);
    sendFile(peer, "long.pdf", content);
    std::uint32_t const fileId = sent()[0].blob->fileId();
    receive(peer, answer(fileId, "application/pdf", Type::RequestAccepted));
    ASSERT_EQ(6u, sent().size());
    // Chunk 1's report came; 0, 2, 3 and 4 died with the transport.
    report(sent()[2].id, orv::qmt::DeliveryInfo::Delivered);
    ASSERT_EQ(7u, sent().size());
    manager().resendUnreported();
    auto blobs = sent();
    ASSERT_EQ(12u, blobs.size());
    std::vector<std::uint32_t> const again{0, 2, 3, 4, 5};
    for (std::size_t i = 0; i < again.size(); ++i) {
        Blob const& chunk = *blobs[7 + i].blob;
        EXPECT_EQ(Type::Chunk, chunk.type());
        EXPECT_EQ((again[i] << 16) | 9u, chunk.blobId());
        EXPECT_EQ(content.substr(again[i] * 15360, 15360), chunk.fileSlice()->data());
    }
    // A report of a send before the loss moves nothing.
    report(blobs[1].id, orv::qmt::DeliveryInfo::Delivered);
    EXPECT_EQ(12u, sent().size());
    for (std::size_t i = 7; i < 12; ++i) report(blobs[i].id, orv::qmt::DeliveryInfo::Delivered);
    blobs = sent();
    ASSERT_EQ(15u, blobs.size());
    EXPECT_EQ((8u << 16) | 9u, blobs.back().blob->blobId());
    EXPECT_EQ(content.substr(8 * 15360), blobs.back().blob->fileSlice()->data());
    // Nothing in flight has nothing to send again.
    for (std::size_t i = 12; i < 15; ++i) report(blobs[i].id, orv::qmt::DeliveryInfo::Delivered);
    manager().resendUnreported();
    EXPECT_EQ(15u, sent().size());
    receive(peer, answer(fileId, "application/pdf", Type::DatagramReceived));
    EXPECT_EQ(State::Done, state(lastRecord()));
    EXPECT_EQ(0u, manager().outgoingCount());
}

// The transport lost the report of an offer: the Request goes again, the same, as long as it is
// neither reported nor answered; then the transfer goes on as one.
TEST_F(FileTransferManagerTest, anOfferWhoseReportTheTransportLostGoesAgainUntilReportedOrAnswered) {
    Chat peer = chat(1, 517);
    std::string const content(2 * 15360, 'q');
    sendFile(peer, "two.pdf", content, "twice");
    sendFile(peer, "reported.pdf", content);
    auto blobs = sent();
    ASSERT_EQ(2u, blobs.size());
    std::shared_ptr<Blob> const first = blobs[0].blob;
    report(blobs[1].id, orv::qmt::DeliveryInfo::Delivered);
    manager().resendUnreported();
    blobs = sent();
    ASSERT_EQ(3u, blobs.size());
    std::shared_ptr<Blob> const again = blobs[2].blob;
    EXPECT_EQ(Type::Request, again->type());
    EXPECT_EQ(first->fileId(), again->fileId());
    EXPECT_EQ(first->fileSize(), again->fileSize());
    EXPECT_TRUE(first->fileName() == again->fileName() && first->fileName());
    EXPECT_TRUE(first->fileDescription() == again->fileDescription());
    EXPECT_TRUE(first->convId() == again->convId());
    EXPECT_EQ(std::vector<std::string>{peer.pin}, blobs[2].pins);
    // Lost again, it goes once more; a report of an earlier send moves nothing.
    manager().resendUnreported();
    ASSERT_EQ(4u, sent().size());
    report(blobs[0].id, orv::qmt::DeliveryInfo::Delivered);
    manager().resendUnreported();
    ASSERT_EQ(5u, sent().size());
    // Answered before its report came, it is not offered again.
    long long const records = number("select count(*) from FileTransfers");
    receive(peer, answer(first->fileId(), "application/pdf", Type::RequestAccepted));
    blobs = sent();
    ASSERT_EQ(7u, blobs.size());
    for (std::size_t i = 5; i < 7; ++i) report(blobs[i].id, orv::qmt::DeliveryInfo::Delivered);
    manager().resendUnreported();
    EXPECT_EQ((std::vector<Type::type>{Type::Request, Type::Request, Type::Request, Type::Request, Type::Request,
                                       Type::Chunk, Type::Chunk}),
              sentTypes());
    receive(peer, answer(first->fileId(), "application/pdf", Type::DatagramReceived));
    EXPECT_EQ(records, number("select count(*) from FileTransfers"));
    EXPECT_EQ(State::Done, number("select State from FileTransfers where Description = 'twice'"));
}

// A Request the receiver already has (same peer, same file id) is a repeat: one record, one
// message; unanswered while the user has not accepted, RequestAccepted again once accepted (by the
// user or on its own), and the transfer ends Done.
TEST_F(FileTransferManagerTest, aRepeatedRequestKeepsItsRecordAndIsAnsweredAsItStands) {
    Chat peer = chat(1, 2560);
    struct Row {
        char const* contentType;
        bool userAccepts;
    };
    Row const rows[] = {{"application/pdf", true}, {"text/x-vcard", false}};
    std::uint32_t fileId = 900;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.contentType);
        m_sent.clear();
        long long const records = number("select count(*) from FileTransfers");
        long long const messages = number("select count(*) from TextMessages");
        receive(peer, request(++fileId, row.contentType, 5));
        long long const record = lastRecord();
        std::vector<Type::type> expected;
        if (!row.userAccepts) expected.push_back(Type::RequestAccepted);
        EXPECT_EQ(expected, sentTypes());
        receive(peer, request(fileId, row.contentType, 5));
        if (!row.userAccepts) expected.push_back(Type::RequestAccepted);
        EXPECT_EQ(expected, sentTypes());
        EXPECT_EQ(row.userAccepts ? State::Offered : State::Progressing, state(record));
        if (row.userAccepts) {
            manager().acceptFileTransfer(record, setup().receivePath("got.pdf"));
            expected.push_back(Type::RequestAccepted);
            receive(peer, request(fileId, row.contentType, 5));
            expected.push_back(Type::RequestAccepted);
            EXPECT_EQ(expected, sentTypes());
        }
        for (Sent const& out : sent()) EXPECT_EQ(fileId, out.blob->fileId());
        EXPECT_EQ(records + 1, number("select count(*) from FileTransfers"));
        EXPECT_EQ(messages + 1, number("select count(*) from TextMessages"));
        receive(peer, chunk(fileId, row.contentType, 0, 1, "hello"));
        EXPECT_EQ(State::Done, state(record));
        expected.push_back(Type::DatagramReceived);
        EXPECT_EQ(expected, sentTypes());
        EXPECT_EQ(0u, manager().incomingCount());
    }
}

TEST_F(FileTransferManagerTest, autoAcceptedTypesWithinTheConfiguredLimits) {
    Chat peer = chat(1, 2560);
    struct Row {
        char const* contentType;
        std::uint32_t size;
        bool accepted;
    };
    Row const rows[] = {
        {"audio/amr", 100000, true},      {"audio/amr", 200000, false},       {"text/x-vcard", 1000, true},
        {"text/x-vcalendar", 1000, true}, {"application/pdf", 100000, false},  // waits for the user: neither answered
                                                                               // nor failed
    };
    std::uint32_t fileId = 500;
    for (Row const& row : rows) {
        SCOPED_TRACE(std::string(row.contentType) + " " + std::to_string(row.size));
        m_sent.clear();
        receive(peer, request(++fileId, row.contentType, row.size));
        long long const record = lastRecord();
        auto const blobs = sent();
        bool const waits = std::string(row.contentType) == "application/pdf";
        if (row.accepted) {
            ASSERT_EQ(1u, blobs.size());
            EXPECT_EQ(Type::RequestAccepted, blobs[0].blob->type());
            EXPECT_EQ(State::Progressing, state(record));
            EXPECT_EQ(setup().dir("auto") + "/" + std::to_string(record),
                      text("select Path from FileTransfers where FileTransferId = " + std::to_string(record)));
        } else if (waits) {
            EXPECT_TRUE(blobs.empty());
            EXPECT_EQ(State::Offered, state(record));
        } else {
            ASSERT_EQ(1u, blobs.size());
            EXPECT_EQ(Type::Error, blobs[0].blob->type());
            EXPECT_EQ(4u, blobs[0].blob->blobId());
            EXPECT_EQ(State::Aborted, state(record));
            EXPECT_EQ(Reason::TooLarge, reason(record));
        }
    }
    // A contact card as a datagram is written whole under its record id.
    Blob const card("text/x-vcard", 9, 900, 0, Type::Datagram, std::string("me.vcf"), std::string("BEGIN:VC\n"));
    receive(peer, card);
    long long const record = lastRecord();
    EXPECT_EQ(State::Done, state(record));
    EXPECT_EQ("BEGIN:VC\n", pav::testing::readBytes(setup().dir("auto") + "/" + std::to_string(record)));
}

TEST_F(FileTransferManagerTest, offersOnlyFromContactsOrParticipantsAndUnknownChunksAreRefused) {
    Chat peer = chat(1, 2560);
    long long const before = lastRecord();
    // A PIN nobody knows: nothing stored, nothing answered.
    manager().receive(request(7, "application/pdf", 10), orv::pin::Pin("77777777"));
    Blob const datagram("text/x-vcard", 3, 8, 0, Type::Datagram, std::string("a.vcf"), std::string("abc"));
    manager().receive(datagram, orv::pin::Pin("77777777"));
    // A known user who is no contact and names no conversation of theirs.
    long long const stranger = addUser("4444", {"44444444"});
    (void)stranger;
    manager().receive(request(9, "application/pdf", 10), orv::pin::Pin("44444444"));
    EXPECT_EQ(before, lastRecord());
    EXPECT_TRUE(sent().empty());
    // A chunk for a key nobody offered: Error Expired, nothing written.
    receive(peer, chunk(77, "application/pdf", 0, 1, "zz"));
    ASSERT_EQ(1u, sent().size());
    EXPECT_EQ(Type::Error, sent()[0].blob->type());
    EXPECT_EQ(1u, sent()[0].blob->blobId());
    EXPECT_EQ(before, lastRecord());
    EXPECT_EQ(0u, stagingFiles());
}

TEST_F(FileTransferManagerTest, receivedFilesGoOnlyWhereTheWhitelistAllows) {
    Chat peer = chat(1, 2560);
    // The peer's file name never becomes a path outside the receive folder.
    receive(peer, request(11, "application/pdf", 5, boost::none, "../../etc/passwd"));
    long long const record = lastRecord();
    EXPECT_EQ(setup().receivePath("passwd"),
              text("select coalesce(Path, '') from FileTransfers where FileTransferId = " + std::to_string(record)));
    // Accepting into a folder outside the whitelist fails the transfer with AccessDenied.
    manager().acceptFileTransfer(record, setup().dir("staging") + "/x");
    EXPECT_EQ(Reason::AccessDenied, reason(record));
    ASSERT_EQ(1u, sent().size());
    EXPECT_EQ(4u, sent()[0].blob->blobId());
    // Doubled slashes are folded; the whole file lands in place.
    m_sent.clear();
    receive(peer, request(12, "application/pdf", 5));
    long long const second = lastRecord();
    manager().acceptFileTransfer(second, setup().dir("receive") + "//got.pdf");
    ASSERT_EQ(std::vector<Type::type>{Type::RequestAccepted}, sentTypes());
    receive(peer, chunk(12, "application/pdf", 0, 1, "hello"));
    EXPECT_EQ(State::Done, state(second));
    EXPECT_EQ("hello", pav::testing::readBytes(setup().receivePath("got.pdf")));
    EXPECT_EQ((std::vector<Type::type>{Type::RequestAccepted, Type::DatagramReceived}), sentTypes());
    EXPECT_EQ(0u, stagingFiles());
}

// The downloads folder (the first receive directory), missing as on a new phone of this machine, is
// made for the first file accepted into it, chunked or stored; a refused path makes nothing.
TEST_F(FileTransferManagerTest, theDownloadsFolderIsMadeForTheFirstFileAcceptedIntoIt) {
    Chat peer = chat(1, 2560);
    std::string const downloads = setup().dir("receive");
    boost::filesystem::remove_all(downloads);
    receive(peer, request(21, "application/pdf", 5));
    long long const refused = lastRecord();
    manager().acceptFileTransfer(refused, setup().dir("elsewhere") + "/got.pdf");
    EXPECT_EQ(Reason::AccessDenied, reason(refused));
    EXPECT_FALSE(boost::filesystem::exists(downloads));
    EXPECT_FALSE(boost::filesystem::exists(setup().dir("elsewhere")));

    receive(peer, request(22, "application/pdf", 5));
    long long const chunked = lastRecord();
    manager().acceptFileTransfer(chunked, downloads + "/got.pdf");
    receive(peer, chunk(22, "application/pdf", 0, 1, "hello"));
    EXPECT_EQ(State::Done, state(chunked));
    EXPECT_EQ("hello", pav::testing::readBytes(downloads + "/got.pdf"));

    boost::filesystem::remove_all(downloads);
    receive(peer, Blob("application/pdf", 5, 23, 0, Type::Datagram, std::string("small.pdf"), std::string("small")));
    long long const stored = lastRecord();
    manager().acceptFileTransfer(stored, downloads + "/small.pdf");
    EXPECT_EQ(State::Done, state(stored));
    EXPECT_EQ("small", pav::testing::readBytes(downloads + "/small.pdf"));
}

// How a transfer ends other than by completion: the message to the peer and the abort reason.
TEST_F(FileTransferManagerTest, everyEndRecordsItsReasonAndStopsTheTransfer) {
    enum Setup { OutgoingOffered, OutgoingProgressing, IncomingOffered, IncomingProgressing, StoredDatagram };
    enum Action { LocalCancel, PeerDeclines, PeerCancels, PeerError4, PeerError9, Timeout };
    struct Row {
        char const* name;
        Setup setup;
        Action action;
        boost::optional<Type::type> toPeer;
        std::uint32_t code;
        Reason::type reason;
    };
    Row const rows[] = {
        {"cancel own offer", OutgoingOffered, LocalCancel, Type::RequestCancelled, 0, Reason::LocalCancel},
        {"cancel offer received", IncomingOffered, LocalCancel, Type::RequestDeclined, 0, Reason::Declined},
        {"cancel accepted", IncomingProgressing, LocalCancel, Type::RequestCancelled, 0, Reason::LocalCancel},
        {"cancel sending", OutgoingProgressing, LocalCancel, Type::RequestCancelled, 0, Reason::LocalCancel},
        {"cancel stored datagram", StoredDatagram, LocalCancel, boost::none, 0, Reason::Declined},
        {"peer declines", OutgoingOffered, PeerDeclines, boost::none, 0, Reason::Declined},
        {"peer cancels sending", OutgoingProgressing, PeerCancels, boost::none, 0, Reason::RemoteCancel},
        {"peer cancels offer", IncomingOffered, PeerCancels, boost::none, 0, Reason::RemoteCancel},
        {"peer write error", OutgoingProgressing, PeerError4, boost::none, 0, Reason::WriteError},
        {"peer unknown error", IncomingProgressing, PeerError9, boost::none, 0, Reason::GeneralFailure},
        {"offer times out", OutgoingOffered, Timeout, Type::Error, 1, Reason::Timeout},
        {"sending times out", OutgoingProgressing, Timeout, Type::Error, 1, Reason::Timeout},
        {"offer received times out", IncomingOffered, Timeout, Type::Error, 1, Reason::Timeout},
        {"receiving times out", IncomingProgressing, Timeout, Type::Error, 1, Reason::Timeout},
        {"stored datagram times out", StoredDatagram, Timeout, boost::none, 0, Reason::Timeout},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        build([&](Manager::Config& config) {
            if (row.action != Timeout) return;
            config.offeredTimeout = boost::posix_time::milliseconds(30);
            config.progressingTimeout = boost::posix_time::milliseconds(30);
        });
        static int n = 0;
        Chat peer = chat(++n, 2560);
        std::string const type = "application/pdf";
        std::uint32_t fileId = 0;
        std::string content(3 * 15360, 'x');
        switch (row.setup) {
        case OutgoingOffered:
        case OutgoingProgressing:
            sendFile(peer, "f.pdf", content);
            fileId = sent().back().blob->fileId();
            if (row.setup == OutgoingProgressing) receive(peer, answer(fileId, type, Type::RequestAccepted));
            break;
        case IncomingOffered:
        case IncomingProgressing:
            fileId = 4000 + n;
            receive(peer, request(fileId, type, std::uint32_t(content.size())));
            if (row.setup == IncomingProgressing)
                manager().acceptFileTransfer(lastRecord(), setup().receivePath("in" + std::to_string(n)));
            break;
        case StoredDatagram:
            fileId = 4000 + n;
            receive(peer, Blob(type, 4, fileId, 0, Type::Datagram, std::string("d.pdf"), std::string("data")));
            break;
        }
        long long const record = lastRecord();
        EXPECT_EQ(1u, manager().incomingCount() + manager().outgoingCount());
        std::size_t const before = sent().size();
        m_ui_sent.clear();
        switch (row.action) {
        case LocalCancel: manager().cancelFileTransfer(record); break;
        case PeerDeclines: receive(peer, answer(fileId, type, Type::RequestDeclined)); break;
        case PeerCancels: receive(peer, answer(fileId, type, Type::RequestCancelled)); break;
        case PeerError4: receive(peer, answer(fileId, type, Type::Error, 4)); break;
        case PeerError9: receive(peer, answer(fileId, type, Type::Error, 9)); break;
        case Timeout: {
            pav::testing::Script script;
            script.waitFor("timeout", [this] { return manager().incomingCount() + manager().outgoingCount() == 0; });
            ASSERT_EQ("", script.run(m_loop, 5000));
            break;
        }
        }
        auto const blobs = sent();
        ASSERT_EQ(before + (row.toPeer ? 1 : 0), blobs.size());
        if (row.toPeer) {
            EXPECT_EQ(*row.toPeer, blobs.back().blob->type());
            EXPECT_EQ(row.code, blobs.back().blob->blobId());
            EXPECT_EQ(fileId, blobs.back().blob->fileId());
        }
        EXPECT_EQ(State::Aborted, state(record));
        EXPECT_EQ(row.reason, reason(record));
        std::ostringstream reasonName;
        reasonName << row.reason;
        EXPECT_TRUE(uiSaw("\"abortReason\":\"" + reasonName.str() + "\"")) << reasonName.str();
        EXPECT_EQ(0u, manager().incomingCount() + manager().outgoingCount());
        EXPECT_EQ(0u, stagingFiles());
        EXPECT_EQ(0, number("select count(*) from FileTransferData"));
        // Nothing goes out for the transfer afterwards: a late acceptance is an unknown transfer.
        receive(peer, answer(fileId, type, Type::RequestAccepted));
        ASSERT_EQ(blobs.size() + 1, sent().size());
        EXPECT_EQ(Type::Error, sent().back().blob->type());
    }
}

TEST_F(FileTransferManagerTest, aPeersCancelEndsOnlyTheTransferItRefersTo) {
    Chat peer = chat(1, 2560);
    sendFile(peer, "mine.pdf", std::string(20000, 'm'));
    std::uint32_t const fileId = sent()[0].blob->fileId();
    // The peer offers a file of its own under the same file id.
    receive(peer, request(fileId, "audio/mpeg", 100));
    long long const incoming = lastRecord();
    ASSERT_EQ(1u, manager().incomingCount());
    ASSERT_EQ(1u, manager().outgoingCount());
    receive(peer, answer(fileId, "audio/mpeg", Type::RequestCancelled));
    EXPECT_EQ(Reason::RemoteCancel, reason(incoming));
    EXPECT_EQ(0u, manager().incomingCount());
    EXPECT_EQ(1u, manager().outgoingCount());
    // Our offer goes on: its acceptance starts the chunks.
    receive(peer, answer(fileId, "application/pdf", Type::RequestAccepted));
    EXPECT_EQ(Type::Chunk, sent().back().blob->type());
}

TEST_F(FileTransferManagerTest, aPeersErrorEndsBothTransfersThatShareItsKey) {
    Chat peer = chat(1, 2560);
    sendFile(peer, "mine.pdf", std::string(20000, 'm'));
    long long const outgoing = lastRecord();
    std::uint32_t const fileId = sent()[0].blob->fileId();
    receive(peer, request(fileId, "audio/mpeg", 100));
    long long const incoming = lastRecord();
    ASSERT_EQ(1u, manager().incomingCount());
    ASSERT_EQ(1u, manager().outgoingCount());
    std::size_t const before = sent().size();
    receive(peer, answer(fileId, "application/pdf", Type::Error, 5));
    for (long long const record : {outgoing, incoming}) {
        EXPECT_EQ(State::Aborted, state(record));
        EXPECT_EQ(Reason::FileNotFound, reason(record));
    }
    EXPECT_EQ(0u, manager().incomingCount() + manager().outgoingCount());
    EXPECT_EQ(before, sent().size());
    EXPECT_EQ(0u, stagingFiles());
}

TEST_F(FileTransferManagerTest, aParticipantWithoutAPinLeavesAFailedRecord) {
    auto const user = std::make_unique<data::User>(database(), addUser("3999"));
    std::unique_ptr<data::Participant> remote;
    data::Conversation conversation = data::Conversation::openOneToOne(
        database(), *user, data::Conversation::ChatType::Contact, boost::none, &remote);
    Manager::Participants participants;
    participants.push_back(std::move(remote));
    long long const before = lastRecord();
    pav::testing::writeBytes(setup().sendPath("f.pdf"), "data");
    manager().sendFiles(setup().sendPath("f.pdf"), conversation, participants, "see");
    long long const record = lastRecord();
    ASSERT_NE(before, record);
    EXPECT_EQ(State::Aborted, state(record));
    EXPECT_EQ(Reason::GeneralFailure, reason(record));
    EXPECT_EQ(user->id(), number("select UserId from FileTransfers where FileTransferId = " + std::to_string(record)));
    EXPECT_EQ(1, number("select count(*) from TextMessages where FileTransferId = " + std::to_string(record) +
                        " and ConversationId = " + std::to_string(conversation.id)));
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(uiSaw("{\"listAdd\":{\"type\":\"fileTransfer\""));
}

// Sources of 4 GiB or more: refused as too large when offered, and as no longer the advertised
// picture when its large version is asked for.
TEST_F(FileTransferManagerTest, sourcesOfFourGigabytesAreRefused) {
    Chat peer = chat(1, 2560);
    std::string const huge = setup().sendPath("huge.pdf");
    pav::testing::writeBytes(huge, "");
    boost::filesystem::resize_file(huge, std::uintmax_t(1) << 32);
    manager().sendFiles(huge, *peer.conversation, peer.participants, "see");
    EXPECT_EQ(State::Aborted, state(lastRecord()));
    EXPECT_EQ(Reason::TooLarge, reason(lastRecord()));
    EXPECT_TRUE(sent().empty());

    sendFile(peer, "big.jpg", largeJpeg());
    std::shared_ptr<Blob> const offer = sent()[0].blob;
    ASSERT_EQ(std::string(1, '\x02'), offer->fileData().value_or(""));
    std::string const description = *offer->fileDescription();
    std::string const largeUri = description.substr(description.find(zwsp) + zwsp.size());
    receive(peer, answer(offer->fileId(), "image/jpeg", Type::DatagramReceived));
    ASSERT_EQ(0u, manager().outgoingCount());
    receive(peer, Blob("image/jpeg", 0, 901, 0, Type::Request, boost::none, std::string(1, '\x03'), boost::none,
                       boost::none, largeUri));
    ASSERT_EQ(1u, manager().outgoingCount());
    long long const picture = number("select max(PictureTransferId) from PictureTransfers");
    boost::filesystem::resize_file(setup().sendPath("big.jpg"), std::uintmax_t(1) << 32);
    m_sent.clear();
    manager().acceptHigherQualityPicture(picture);
    ASSERT_EQ(1u, sent().size());
    EXPECT_EQ(Type::Error, sent()[0].blob->type());
    EXPECT_EQ(2u, sent()[0].blob->blobId());
    long long const large =
        number("select LargeFileTransferId from PictureTransfers where PictureTransferId = " + std::to_string(picture));
    EXPECT_EQ(Reason::FileNotFound, reason(large));
    EXPECT_EQ(0u, manager().outgoingCount());
    EXPECT_EQ(0u, stagingFiles());
}

TEST_F(FileTransferManagerTest, aRequestedLargePictureThatNeverComesTimesOut) {
    build([](Manager::Config& config) { config.offeredTimeout = boost::posix_time::milliseconds(30); });
    Chat peer = chat(1, 2560);
    // The peer's extended picture: the small one at once, a large one of 500000 bytes on request.
    std::string const small = smallJpeg();
    ASSERT_LE(small.size(), 15360u);
    std::string const largeUri = "pav:" + std::string(43, 'A') + "=";
    receive(peer, Blob("image/jpeg", std::uint32_t(small.size()), 70, 500000, Type::Request, std::string("p.jpg"),
                       std::string(1, '\x02'), peer.conversation->externalId, boost::none, "look" + zwsp + largeUri));
    receive(peer, chunk(70, "image/jpeg", 0, 1, small));
    ASSERT_EQ(0u, manager().incomingCount());
    long long const picture = number("select max(PictureTransferId) from PictureTransfers");
    m_sent.clear();
    manager().requestHigherQualityPicture(picture);
    ASSERT_EQ(1u, sent().size());
    std::shared_ptr<Blob> const asked = sent()[0].blob;
    EXPECT_EQ(Type::Request, asked->type());
    EXPECT_EQ(std::string(1, '\x03'), asked->fileData().value_or(""));
    EXPECT_EQ(largeUri, asked->fileDescription().value_or(""));
    ASSERT_EQ(1u, manager().incomingCount());
    pav::testing::Script script;
    script.waitFor("timeout", [this] { return manager().incomingCount() == 0; });
    ASSERT_EQ("", script.run(m_loop, 5000));
    ASSERT_EQ(2u, sent().size());
    EXPECT_EQ(Type::Error, sent()[1].blob->type());
    EXPECT_EQ(1u, sent()[1].blob->blobId());
    EXPECT_EQ(asked->fileId(), sent()[1].blob->fileId());
    long long const large =
        number("select LargeFileTransferId from PictureTransfers where PictureTransferId = " + std::to_string(picture));
    EXPECT_EQ(State::Aborted, state(large));
    EXPECT_EQ(Reason::Timeout, reason(large));
    EXPECT_EQ(0u, stagingFiles());
}

// A larger picture the peer asked for, this phone's user letting it go: the picture's id (its
// sender's record) and the peer's file id of the request.
struct AskedPicture {
    long long picture;
    std::uint32_t fileId;
};

class LargerPictureStoreFaultTest : public FileTransferStoreFaultTest {
protected:
    // The picture goes to the peer, which takes the small one and asks for the larger.
    AskedPicture askedLarger(Chat& peer) {
        m_source = largeJpeg();
        m_sent.clear();
        sendFile(peer, "photo.jpg", m_source);
        std::shared_ptr<Blob> const offer = sent().at(0).blob;
        std::string const description = offer->fileDescription().value_or("");
        std::string const largeUri = description.substr(description.find(zwsp) + zwsp.size());
        receive(peer, answer(offer->fileId(), "image/jpeg", Type::DatagramReceived));
        receive(peer, Blob("image/jpeg", std::uint32_t(m_source.size()), 90, 0, Type::Request, std::string("photo.jpg"),
                           std::string(1, '\x03'), boost::none, boost::none, largeUri));
        EXPECT_EQ(1u, manager().outgoingCount());
        m_sent.clear();
        return {number("select max(PictureTransferId) from PictureTransfers"), 90};
    }
    // The next id the generator hands out that needs its block stored: after `left` more.
    void idsLeftInBlock(std::uint32_t left) {
        std::uint32_t id = m_ids->next();
        while (((id + 1 + left) & 0xff) != 0) id = m_ids->next();
    }
    // Every chunk reported delivered as it goes, then the peer's receipt: the picture's sending done.
    std::string deliverAll(AskedPicture const& asked) {
        std::set<std::uint32_t> reported;
        for (bool more = true; more;) {
            more = false;
            for (auto const& each : sent())
                if (each.blob->type() == Type::Chunk && reported.insert(each.id).second) {
                    report(each.id, orv::qmt::DeliveryInfo::Delivered);
                    more = true;
                }
        }
        std::string content(m_source.size(), '\0');
        for (auto const& each : sent()) {
            if (each.blob->type() != Type::Chunk) continue;
            std::string const& data = each.blob->fileSlice()->data();
            content.replace(std::size_t(each.blob->blobId() >> 16) * 15360, data.size(), data);
        }
        receive(m_peer, answer(asked.fileId, "image/jpeg", Type::DatagramReceived));
        return content;
    }
    long long large(AskedPicture const& asked) {
        return number("select LargeFileTransferId from PictureTransfers where PictureTransferId = " +
                      std::to_string(asked.picture));
    }

    std::string m_source;
    Chat m_peer;
};

// The store can't record the id of the acceptance, of a chunk the acceptance sends, or of a chunk
// sent later against a report (full, failing): the picture waits to be let go again, its peer told
// nothing, and who let it go hears the storage's reason, then or later. Let go again once the store
// is back, it goes from its first chunk and ends Done, the peer holding it whole.
TEST_F(LargerPictureStoreFaultTest, aPictureWhoseIdsTheStoreCantRecordWaitsToBeLetGoAgain) {
    struct Case {
        char const* name;
        pav::testing::FaultyVfs::Calls calls;
        // Sends before the one whose id needs the store: the acceptance, then its five chunks.
        std::uint32_t sends;
        Reason::type reason;
    };
    Case const cases[] = {
        {"acceptance, full", pav::testing::FaultyVfs::Calls::Write, 0, Reason::StorageFull},
        {"its chunks, failing", pav::testing::FaultyVfs::Calls::WriteError, 3, Reason::StorageError},
        {"later chunks, full", pav::testing::FaultyVfs::Calls::Write, 6, Reason::StorageFull},
        {"later chunks, failing", pav::testing::FaultyVfs::Calls::WriteError, 6, Reason::StorageError},
    };
    int n = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_peer = chat(++n, 2560);
        AskedPicture const asked = askedLarger(m_peer);
        std::vector<Reason::type> told;
        idsLeftInBlock(c.sends);
        m_disk.fail(c.calls, "master.db");
        Manager::Acceptance const acceptance =
            manager().acceptHigherQualityPicture(asked.picture, [&told](Reason::type why) { told.push_back(why); });
        bool const later = c.sends > 5;
        if (later) {
            EXPECT_TRUE(acceptance.goes);
            EXPECT_EQ(boost::none, acceptance.storage);
            ASSERT_EQ(6u, sent().size());
            EXPECT_TRUE(told.empty());
            report(sent()[1].id, orv::qmt::DeliveryInfo::Delivered);
            EXPECT_EQ(std::vector<Reason::type>{c.reason}, told);
        } else {
            EXPECT_FALSE(acceptance.goes);
            EXPECT_EQ(c.reason, acceptance.storage);
            EXPECT_EQ(c.sends, sent().size());
            EXPECT_TRUE(told.empty()) << "answered as the request's own error";
        }
        for (auto const& each : sent()) EXPECT_NE(Type::Error, each.blob->type());
        EXPECT_EQ(1u, manager().outgoingCount());
        EXPECT_EQ(0u, stagingFiles());
        m_disk.clear();
        m_sent.clear();
        Manager::Acceptance const again = manager().acceptHigherQualityPicture(asked.picture);
        EXPECT_TRUE(again.goes);
        ASSERT_FALSE(sent().empty());
        EXPECT_EQ(Type::RequestAccepted, sent()[0].blob->type());
        EXPECT_EQ(0u, sent().at(1).blob->blobId() >> 16) << "from its first chunk";
        EXPECT_TRUE(deliverAll(asked) == m_source);
        EXPECT_EQ(State::Done, state(large(asked)));
        EXPECT_EQ(0u, manager().outgoingCount());
        EXPECT_EQ(std::vector<Reason::type>(later ? 1 : 0, c.reason), told) << "told once";
    }
}

// A chunk of the picture that never went out because the store lost its batch's work: the picture
// waits to be let go again, as when the store can't record a chunk's id. Let go twice while it
// goes, the second changes nothing, and who let it go first is told.
TEST_F(LargerPictureStoreFaultTest, aChunkTheStoresLossKeptFromGoingLetsThePictureWaitAgain) {
    m_peer = chat(1, 2560);
    AskedPicture const asked = askedLarger(m_peer);
    std::vector<Reason::type> told;
    ASSERT_TRUE(
        manager().acceptHigherQualityPicture(asked.picture, [&told](Reason::type why) { told.push_back(why); }).goes);
    ASSERT_EQ(6u, sent().size());
    EXPECT_TRUE(manager().acceptHigherQualityPicture(asked.picture).goes) << "let go twice, the first goes on";
    EXPECT_EQ(6u, sent().size());
    report(sent()[2].id, orv::qmt::DeliveryInfo::Error, SQLITE_FULL);
    EXPECT_EQ(std::vector<Reason::type>{Reason::StorageFull}, told);
    EXPECT_EQ(State::Offered, state(large(asked)));
    EXPECT_TRUE(uiSaw("\"higherQualityRequestReceived\":true")) << "its request bubble asks again";
    report(sent()[3].id, orv::qmt::DeliveryInfo::Delivered);
    EXPECT_EQ(6u, sent().size()) << "nothing more goes while it waits";
    m_sent.clear();
    ASSERT_TRUE(manager().acceptHigherQualityPicture(asked.picture).goes);
    EXPECT_TRUE(deliverAll(asked) == m_source);
    EXPECT_EQ(State::Done, state(large(asked)));
}

TEST_F(FileTransferManagerTest, tooManyTransfersAreRefused) {
    pav::testing::LogCapture log;
    build([](Manager::Config& config) { config.maxConcurrentTransfers = 2; });
    Chat peer = chat(1, 2560);
    receive(peer, request(1, "application/pdf", 10));
    sendFile(peer, "a.pdf", "aaaa");
    EXPECT_EQ(2u, manager().incomingCount() + manager().outgoingCount());
    std::size_t const before = sent().size();
    sendFile(peer, "b.pdf", "bbbb");
    EXPECT_EQ(Reason::TooMany, reason(lastRecord()));
    EXPECT_EQ(before, sent().size());
    receive(peer, request(2, "application/pdf", 10));
    EXPECT_EQ(Reason::TooMany, reason(lastRecord()));
    EXPECT_EQ(4u, sent().back().blob->blobId());
    // A datagram is not subject to the limit.
    receive(peer, Blob("text/x-vcard", 1, 3, 0, Type::Datagram, std::string("c.vcf"), std::string("c")));
    EXPECT_EQ(State::Done, state(lastRecord()));
    // Once one ends, the next is taken; the two failed are said once, with their count.
    manager().cancelAndRemoveUnreferenced(Reason::LocalCancel, Manager::Filter());
    sendFile(peer, "d.pdf", "dddd");
    EXPECT_NE(Reason::TooMany, reason(lastRecord()));
    auto const lines = [&log](std::string const& piece) {
        return std::count_if(log.lines().begin(), log.lines().end(),
                             [&piece](std::string const& line) { return line.find(piece) != std::string::npos; });
    };
    EXPECT_EQ(1, lines("Too many concurrent file transfers in progress (2); failing requests until one ends"));
    EXPECT_EQ(1, lines("Taking file transfers again, after failing 2 for too many in progress"));
}

TEST_F(FileTransferManagerTest, cancelAndRemoveUnreferencedClearsAConversation) {
    Chat peer = chat(1, 2560);
    Chat other = chat(2, 2560);
    receive(peer, request(1, "application/pdf", 10));
    long long const first = lastRecord();
    receive(other, request(2, "application/pdf", 10));
    long long const second = lastRecord();
    Manager::Filter filter;
    filter.conversationId = peer.conversation->id;
    {
        orv::db::Transaction transaction(database().m_database);
        manager().cancelAndRemoveUnreferenced(Reason::ConversationEnded, filter);
        transaction.commit();
    }
    EXPECT_EQ(2u, manager().incomingCount());
    manager().cancelAndRemoveUnreferenced(Reason::ConversationEnded, filter);
    EXPECT_EQ(Reason::ConversationEnded, reason(first));
    EXPECT_EQ(State::Offered, state(second));
    EXPECT_EQ(1u, manager().incomingCount());
    // Once no message refers to it, the ended record goes and the UI is told.
    exec("delete from TextMessages where FileTransferId = " + std::to_string(first));
    m_ui_sent.clear();
    manager().cancelAndRemoveUnreferenced(Reason::ConversationEnded, filter);
    EXPECT_EQ(0, number("select count(*) from FileTransfers where FileTransferId = " + std::to_string(first)));
    EXPECT_TRUE(uiSaw("{\"listRemove\":{\"type\":\"fileTransfer\""));
}

TEST_F(FileTransferManagerTest, uiRequestsReachTheManagerAfterTheirCommit) {
    std::vector<std::string> texts;
    core::UiVazozizur ui(database(), *m_profile,
                         [&](std::string const& text, std::string const&) { texts.push_back(text); });
    ui.setFileTransferManager(manager());
    ui.receive("c", "{\"requestListElements\":{\"type\":\"global\",\"elements\":[{\"name\":\"maxFileTransfers\"}]}}");
    std::string all;
    for (auto const& text : texts) all += text;
    EXPECT_NE(std::string::npos, all.find("{\"name\":\"maxFileTransfers\",\"value\":100}")) << all;

    Chat peer = chat(1, 2560);
    receive(peer, request(5, "application/pdf", 10));
    long long const file = lastRecord();
    // An id that is not decimal text is refused by the frame and reaches nobody.
    ui.receive("c", "{\"fileTransferCancel\":{\"id\":" + std::to_string(file) + "}}");
    EXPECT_EQ(State::Offered, state(file));
    ui.receive("c", "{\"fileTransferCancel\":{\"id\":\"" + std::to_string(file) + "\"}}");
    EXPECT_EQ(Reason::Declined, reason(file));
    receive(peer, request(6, "image/jpeg", 10));
    std::string const picture = std::to_string(number("select max(PictureTransferId) from PictureTransfers"));
    ui.receive("c", "{\"pictureAcceptSend\":{\"id\":\"" + picture + "\"}}");
    ui.receive("c", "{\"pictureCancel\":{\"id\":\"" + picture + "\"}}");
    EXPECT_EQ((std::vector<Type::type>{Type::RequestDeclined, Type::RequestAccepted, Type::RequestCancelled}),
              sentTypes());
    EXPECT_EQ(Reason::LocalCancel, reason(lastRecord()));
}

TEST_F(FileTransferManagerTest, anUnknownTypeIsAnsweredExpired) {
    Chat peer = chat(1, 2560);
    receive(peer, Blob("application/pdf", 0, 42, 0, static_cast<Type::type>(9)));
    ASSERT_EQ(1u, sent().size());
    EXPECT_EQ(Type::Error, sent()[0].blob->type());
    EXPECT_EQ(1u, sent()[0].blob->blobId());
    EXPECT_EQ(42u, sent()[0].blob->fileId());
}

TEST_F(FileTransferManagerTest, constructionChecksItsConfiguration) {
    m_core.reset();
    EXPECT_THROW(build([](Manager::Config& config) { config.stagingDirectory = "relative/staging"; }),
                 boost::filesystem::filesystem_error);
    try {
        build([](Manager::Config& config) { config.transmitWhitelist = core::DirectoryWhitelist({}); });
        FAIL() << "no exception";
    } catch (core::init_error const& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("Transmit directory whitelist can't be empty"));
    }
    build([](Manager::Config& config) { config.receive.maxSize = 300000000; });
    EXPECT_EQ(251642880u, manager().config().receive.maxSize);
}

}  // namespace
}  // namespace pav::test

namespace pav::test {
namespace {

class FileTransferMessageLimitTest : public FileTransferManagerTest {
protected:
    void SetUp() override {
        MasterDbFixture::m_config.maxMessages = 2;
        FileTransferManagerTest::SetUp();
    }
};

TEST_F(FileTransferMessageLimitTest, aTransferPushedOutOfItsConversationIsCancelledAndRemoved) {
    Chat peer = chat(1, 2560);
    receive(peer, request(1, "application/pdf", 10));
    long long const first = lastRecord();
    receive(peer, request(2, "application/pdf", 10));
    EXPECT_EQ(2u, manager().incomingCount());
    m_sent.clear();
    m_ui_sent.clear();
    receive(peer, request(3, "application/pdf", 10));
    // The first offer left the conversation: declined to the peer, its record gone, the UI told.
    EXPECT_EQ(2u, manager().incomingCount());
    EXPECT_EQ(0, number("select count(*) from FileTransfers where FileTransferId = " + std::to_string(first)));
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(Type::RequestDeclined, sent()[0].blob->type());
    EXPECT_EQ(1u, sent()[0].blob->fileId());
    EXPECT_TRUE(uiSaw("{\"listRemove\":{\"type\":\"fileTransfer\""));
}

}  // namespace
}  // namespace pav::test
