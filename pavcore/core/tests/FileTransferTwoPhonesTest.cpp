// Two phones, each with its own zeld, master database, folders and core objects, and a server peer
// that forwards between their PINs: files and pictures from A's manager to B's destination folder,
// the UI requests on B's side, the time-outs when the network loses a phone.
#include "pavcore/core/core/FileTransferManager.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "testing/LogCapture.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <cstdlib>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using pav::testing::server::Entry;
using pav::testing::server::ServerPeer;
using Blob = im::FileTransferBlob;
using Type = im::FileTransferType;
using Reason = data::FileTransfer::AbortReason;
using State = data::FileTransfer::State;

// A phone with the transfer test's views of its store and folders.
struct TransferPhone : Phone {
    using Phone::Phone;
    // Sends a file from the phone's send folder to the contact's one-to-one chat.
    void sendFile(long long userId, std::string const& name, std::string const& description) {
        data::User const user(*database, userId);
        std::unique_ptr<data::Participant> remote;
        data::Conversation conversation = data::Conversation::openOneToOne(
            *database, user, data::Conversation::ChatType::Contact, boost::none, &remote);
        core::FileTransferManager::Participants participants;
        participants.push_back(std::move(remote));
        fileTransfers.sendFiles(transferSetup.sendPath(name), conversation, participants, description);
    }
    void request(std::string const& json) { ui.receive("client", json); }
    long long lastRecord() { return number("select coalesce(max(FileTransferId), 0) from FileTransfers"); }
    long long lastPicture() { return number("select coalesce(max(PictureTransferId), 0) from PictureTransfers"); }
    long long state(long long id) {
        return number("select State from FileTransfers where FileTransferId = " + std::to_string(id));
    }
    long long reason(long long id) {
        return number("select coalesce(AbortReason, -1) from FileTransfers where FileTransferId = " +
                      std::to_string(id));
    }
    std::size_t stagingFiles() const {
        std::size_t count = 0;
        boost::system::error_code error;
        for (boost::filesystem::directory_iterator it(transferSetup.dir("staging"), error), end; !error && it != end;
             it.increment(error))
            ++count;
        return count;
    }
};

class FileTransferTwoPhonesTest : public MasterDbFixture {
protected:
    void TearDown() override {
        m_a.reset();
        m_b.reset();
        m_zeldA.reset();
        m_zeldB.reset();
        m_peer.reset();
    }
    // Both phones know each other as contacts of the given client version.
    void start(int clientVersion, std::function<void(core::FileTransferManager::Config&)> adjust = {}) {
        m_peer = std::make_unique<ServerPeer>(m_loop);
        m_a = startPhone("0a0b0c01", m_zeldA, adjust);
        m_b = startPhone("0b0b0c02", m_zeldB, adjust);
        m_bOnA = m_a->addContact(m_b->pin, "Other", 77, clientVersion);
        m_b->addContact(m_a->pin, "Other", 77, clientVersion);
        // The server acknowledges every datagram at once, as the rate limiters expect.
        m_peer->setSendHook([this](Entry const& entry) { return acknowledge(entry); });
    }
    bool acknowledge(Entry const& entry) {
        if (entry.field("report") == "1") m_peer->report(entry, pav::testing::server::Report::Acknowledged());
        return false;
    }
    // Every test's script starts by connecting both phones: stopping the loop drops its watches.
    void open(pav::testing::Script& script) {
        openOnNetwork(script, "open", *m_peer,
                      {{*m_zeldA, *m_a->socket, m_a->pin}, {*m_zeldB, *m_b->socket, m_b->pin}});
    }
    std::unique_ptr<TransferPhone> startPhone(std::string const& pin, std::unique_ptr<pav::testing::ZeldProcess>& zeld,
                                              std::function<void(core::FileTransferManager::Config&)> const& adjust) {
        zeld = startZeldOf(pin);
        PhoneOptions options;
        options.adjustTransfers = adjust;
        return std::make_unique<TransferPhone>(m_loop, m_library, m_dir.file(pin + ".db"), m_config, pin, options);
    }
    // The transfer messages one phone sent, as the peer decoded them, with the journal index.
    std::vector<std::pair<std::size_t, std::shared_ptr<Blob>>> blobsFrom(std::string const& pin) const {
        std::vector<std::pair<std::size_t, std::shared_ptr<Blob>>> out;
        for (Entry const& entry : m_peer->journal().orvIm(Blob::st_typeCode)) {
            if (entry.pin != pin) continue;
            std::string const& body = entry.orvIm->body;
            char const* position = body.data();
            out.emplace_back(entry.index, std::make_shared<Blob>(position, body.data() + body.size()));
        }
        return out;
    }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<ServerPeer> m_peer;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeldA;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeldB;
    std::unique_ptr<TransferPhone> m_a;
    std::unique_ptr<TransferPhone> m_b;
    long long m_bOnA = 0;
};

std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 15360) % 251);
    return bytes;
}

TEST_F(FileTransferTwoPhonesTest, aFileGoesFromAToBInChunks) {
    start(517);
    pav::testing::LogCapture log;
    std::string const content = pattern(30721);
    pav::testing::writeBytes(m_a->transferSetup.sendPath("secret-name.pdf"), content);
    std::string const destination = m_b->transferSetup.receivePath("got.pdf");
    pav::testing::Script script;
    open(script);
    script.step(
        "offer", [&] { m_a->sendFile(m_bOnA, "secret-name.pdf", "private words"); },
        [&] { return m_b->uiSaw("{\"listAdd\":{\"type\":\"fileTransfer\""); });
    script.step(
        "accept",
        [&] {
            m_b->request("{\"fileTransferAccept\":{\"id\":\"" + std::to_string(m_b->lastRecord()) + "\",\"path\":\"" +
                         destination + "\"}}");
        },
        [&] { return m_a->state(m_a->lastRecord()) == State::Done; });
    ASSERT_EQ("", script.run(m_loop, 30000));

    EXPECT_EQ(content, pav::testing::readBytes(destination));
    EXPECT_EQ(0, std::system(("cmp -s " + m_a->transferSetup.sendPath("secret-name.pdf") + " " + destination).c_str()));
    EXPECT_EQ(State::Done, m_b->state(m_b->lastRecord()));
    // A's wire: the Request, then three chunks, the last with blobId (2 << 16) | 3.
    auto const fromA = blobsFrom(m_a->pin);
    ASSERT_EQ(4u, fromA.size());
    EXPECT_EQ(Type::Request, fromA[0].second->type());
    EXPECT_EQ(30721u, fromA[0].second->fileSize());
    EXPECT_EQ(Type::Chunk, fromA[3].second->type());
    EXPECT_EQ(131075u, fromA[3].second->blobId());
    EXPECT_EQ(1u, fromA[3].second->fileSlice()->data().size());
    // Never more than five of A's datagrams unanswered by B when a chunk goes out.
    for (auto const& [index, blob] : fromA) {
        if (blob->type() != Type::Chunk) continue;
        std::size_t sends = 0, answers = 0;
        for (Entry const& entry : m_peer->journal().entries()) {
            if (entry.index > index) break;
            if (entry.pin == m_a->pin && entry.verb() == "send") ++sends;
            if (entry.pin == m_b->pin && entry.verb() == "answer") ++answers;
        }
        EXPECT_LE(sends - std::min(sends, answers), 5u);
    }
    // B: RequestAccepted, then DatagramReceived.
    auto const fromB = blobsFrom(m_b->pin);
    ASSERT_EQ(2u, fromB.size());
    EXPECT_EQ(Type::RequestAccepted, fromB[0].second->type());
    EXPECT_EQ(Type::DatagramReceived, fromB[1].second->type());
    for (TransferPhone* phone : {m_a.get(), m_b.get()}) {
        EXPECT_TRUE(phone->uiSaw("{\"listAdd\":{\"type\":\"fileTransfer\""));
        EXPECT_TRUE(phone->uiSaw("{\"listChange\":{\"type\":\"fileTransfer\""));
        EXPECT_TRUE(phone->uiSaw("\"status\":\"Done\""));
        EXPECT_EQ(0u, phone->stagingFiles());
    }
    // The manager's lines carry sizes and ids, never the file's name or description.
    for (auto const& line : log.lines()) {
        if (line.find("pav::core::FileTransferManager") == std::string::npos &&
            line.find("pav::core::detail::") == std::string::npos)
            continue;
        EXPECT_EQ(std::string::npos, line.find("secret-name")) << line;
        EXPECT_EQ(std::string::npos, line.find("private words")) << line;
    }
}

TEST_F(FileTransferTwoPhonesTest, higherQualityPictureOnRequest) {
    start(518);
    std::string const source = pav::testing::encodePicture(pav::testing::makePicture(800, 600, true), "jpeg", 90);
    std::string const sourcePath = m_a->transferSetup.sendPath("photo.jpg");
    pav::testing::writeBytes(sourcePath, source);
    long long pictureOnB = 0;
    long long pictureOnA = 0;
    pav::testing::Script script;
    open(script);
    script.step(
        "small picture", [&] { m_a->sendFile(m_bOnA, "photo.jpg", "look"); },
        [&] {
            pictureOnB = m_b->lastPicture();
            return pictureOnB != 0 && m_a->state(m_a->lastRecord()) == State::Done;
        });
    script.step(
        "request large",
        [&] { m_b->request("{\"pictureRequestHigherQuality\":{\"id\":\"" + std::to_string(pictureOnB) + "\"}}"); },
        [&] { return m_a->fileTransfers.outgoingCount() == 1; });
    script.step(
        "accept large",
        [&] {
            pictureOnA = m_a->lastPicture();
            m_a->request("{\"pictureAcceptHigherQuality\":{\"id\":\"" + std::to_string(pictureOnA) + "\"}}");
        },
        [&] { return m_b->fileTransfers.incomingCount() == 0 && m_a->fileTransfers.outgoingCount() == 0; });
    ASSERT_EQ("", script.run(m_loop, 30000));

    // The offer: small picture at once with a "pav:" URI advertising the source's size.
    auto const fromA = blobsFrom(m_a->pin);
    ASSERT_FALSE(fromA.empty());
    Blob const& offer = *fromA[0].second;
    EXPECT_EQ(Type::Request, offer.type());
    EXPECT_EQ(std::string(1, '\x02'), *offer.fileData());
    EXPECT_EQ(source.size(), offer.blobId());
    EXPECT_NE(std::string::npos, offer.fileDescription()->find("\xE2\x80\x8Bpav:"));
    long long const large = m_b->number("select LargeFileTransferId from PictureTransfers where PictureTransferId = " +
                                        std::to_string(pictureOnB));
    EXPECT_EQ(State::Done, m_b->state(large));
    std::string const received = m_b->transferSetup.dir("auto") + "/" + std::to_string(large);
    EXPECT_EQ(0, std::system(("cmp -s " + sourcePath + " " + received).c_str()));
    // The request reached A's chat as its own message.
    EXPECT_EQ(1, m_a->number("select count(*) from TextMessages where Type = 11"));
    EXPECT_EQ(0u, m_a->stagingFiles());
    EXPECT_EQ(0u, m_b->stagingFiles());
}

TEST_F(FileTransferTwoPhonesTest, aChangedSourceRefusesTheLargePicture) {
    start(518);
    std::string const sourcePath = m_a->transferSetup.sendPath("photo.jpg");
    pav::testing::writeBytes(sourcePath,
                             pav::testing::encodePicture(pav::testing::makePicture(800, 600, true), "jpeg", 90));
    long long pictureOnB = 0;
    pav::testing::Script script;
    open(script);
    script.step(
        "small picture", [&] { m_a->sendFile(m_bOnA, "photo.jpg", ""); },
        [&] {
            pictureOnB = m_b->lastPicture();
            return pictureOnB != 0 && m_a->state(m_a->lastRecord()) == State::Done;
        });
    script.step(
        "request large", [&] { m_b->fileTransfers.requestHigherQualityPicture(pictureOnB); },
        [&] { return m_a->fileTransfers.outgoingCount() == 1; });
    script.step(
        "accept after change",
        [&] {
            pav::testing::writeBytes(sourcePath, "no longer that picture");
            m_a->fileTransfers.acceptHigherQualityPicture(m_a->lastPicture());
        },
        [&] { return m_b->fileTransfers.incomingCount() == 0; });
    ASSERT_EQ("", script.run(m_loop, 30000));
    long long const largeOnA = m_a->lastRecord();
    EXPECT_EQ(Reason::FileNotFound, m_a->reason(largeOnA));
    long long const largeOnB = m_b->number(
        "select LargeFileTransferId from PictureTransfers where PictureTransferId = " + std::to_string(pictureOnB));
    EXPECT_EQ(Reason::RemoteInterrupted, m_b->reason(largeOnB));
}

TEST_F(FileTransferTwoPhonesTest, aPhoneLostMidTransferTimesOut) {
    start(517, [](core::FileTransferManager::Config& config) {
        config.progressingTimeout = boost::posix_time::milliseconds(300);
    });
    pav::testing::writeBytes(m_a->transferSetup.sendPath("f.pdf"), pattern(8 * 15360));
    bool lost = false;
    bool aGone = false;
    // Once B has accepted and A starts sending, A is gone for the network: its datagrams go nowhere
    // and get no report, and B's no longer reach it.
    m_peer->setSendHook([&](Entry const& entry) {
        if (lost && entry.pin == m_a->pin) aGone = true;
        if (aGone && (entry.pin == m_a->pin || entry.pin == m_b->pin)) return true;
        return acknowledge(entry);
    });
    pav::testing::Script script;
    open(script);
    script.step(
        "offer", [&] { m_a->sendFile(m_bOnA, "f.pdf", ""); }, [&] { return m_b->fileTransfers.incomingCount() == 1; });
    script.step("accept", [&] {
        lost = true;
        m_b->fileTransfers.acceptFileTransfer(m_b->lastRecord(), m_b->transferSetup.receivePath("f.pdf"));
    });
    script.waitFor("time-outs",
                   [&] { return m_a->fileTransfers.outgoingCount() == 0 && m_b->fileTransfers.incomingCount() == 0; });
    ASSERT_EQ("", script.run(m_loop, 30000));
    for (TransferPhone* phone : {m_a.get(), m_b.get()}) {
        long long const record = phone->lastRecord();
        EXPECT_EQ(State::Aborted, phone->state(record));
        EXPECT_EQ(Reason::Timeout, phone->reason(record));
        EXPECT_TRUE(phone->uiSaw("\"abortReason\":\"Timeout\""));
        EXPECT_EQ(0u, phone->stagingFiles());
    }
    EXPECT_FALSE(boost::filesystem::exists(m_b->transferSetup.receivePath("f.pdf")));
}

}  // namespace
}  // namespace pav::test
