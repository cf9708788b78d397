#include "pavcore/core/tests/ChatFixture.h"

#include "pavcore/core/data/FileTransfer.h"
#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Value.h"

#include <boost/filesystem/operations.hpp>

#include <fstream>

namespace pav::test {
namespace {

using data::Conversation;
using data::FileTransfer;
using data::TextMessage;
using State = FileTransfer::State;
using Reason = FileTransfer::AbortReason;

class FileTransferTest : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        alice = contact(1);
        chat.reset(new Conversation(Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact)));
        boost::filesystem::create_directories(directory());
    }
    FileTransfer make(State::type state, boost::optional<Reason::type> reason = boost::none, bool incoming = true) {
        return FileTransfer::create(database(), chat->id, orv::pin::Pin(pinOf(1)), incoming, boost::none, "image/png",
                                    "a picture", std::string("dir/sub/file.png"), 2048u, state, reason, 0);
    }
    std::string directory() { return m_dir.file("received"); }
    std::string fileOf(std::int64_t id) {
        std::string const path = directory() + "/" + std::to_string(id);
        std::ofstream(path) << "data";
        return path;
    }
    std::string abortReasonOf(std::int64_t id) {
        return text("select coalesce(AbortReason, 'null') from FileTransfers where FileTransferId = " +
                    std::to_string(id));
    }
    std::unique_ptr<data::User> alice;
    std::unique_ptr<Conversation> chat;
};

TEST_F(FileTransferTest, CreationGivesOnlyAbortedTransfersAReason) {
    EXPECT_EQ("0", abortReasonOf(make(State::Aborted).id));
    EXPECT_EQ("null", abortReasonOf(make(State::Offered, Reason::Declined).id));
    EXPECT_EQ("3", abortReasonOf(make(State::Aborted, Reason::Declined).id));
    try {
        FileTransfer::create(database(), chat->id, orv::pin::Pin("7fffffff"), true, boost::none, "", "", boost::none,
                             boost::none, State::Offered, boost::none, 0);
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("orv::db::db_error: Error finding remote URI for 7fffffff", e.what());
    }
    EXPECT_THROW(FileTransfer(database(), 999), data::not_found);
}

TEST_F(FileTransferTest, UpdatesWithoutAStateKeepTheReason) {
    FileTransfer transfer = make(State::Progressing);
    ASSERT_TRUE(transfer.abort(Reason::RemoteCancel));
    EXPECT_EQ(State::Aborted, transfer.state);
    ASSERT_TRUE(transfer.setPath("/tmp/x"));
    EXPECT_EQ("5", abortReasonOf(transfer.id));
    FileTransfer::Update progress(transfer.id);
    progress.bytesTransferred = 10;
    ASSERT_TRUE(FileTransfer::update(database(), progress));
    EXPECT_EQ("5", abortReasonOf(transfer.id));
    FileTransfer::Update done(transfer.id);
    done.setState(State::Done, Reason::Timeout);
    EXPECT_FALSE(done.abortReason);
    ASSERT_TRUE(FileTransfer::update(database(), done));
    EXPECT_EQ("null", abortReasonOf(transfer.id));
    FileTransfer loaded(database(), transfer.id);
    EXPECT_EQ("/tmp/x", *loaded.path);
    EXPECT_EQ(10u, loaded.bytesTransferred);
}

TEST_F(FileTransferTest, UnfinishedOnesAreAbortedAtStart) {
    FileTransfer offered = make(State::Offered);
    FileTransfer done = make(State::Done);
    ASSERT_TRUE(FileTransfer::abortUnfinished(database(), Reason::GeneralFailure));
    EXPECT_EQ(State::Aborted, FileTransfer(database(), offered.id).state);
    EXPECT_EQ(State::Done, FileTransfer(database(), done.id).state);
}

TEST_F(FileTransferTest, Data) {
    FileTransfer a = make(State::Offered), b = make(State::Offered);
    std::string const bytes("\0\1\2", 3);
    ASSERT_TRUE(FileTransfer::writeData(database(), a.id, bytes));
    ASSERT_TRUE(FileTransfer::writeData(database(), b.id, "x"));
    std::string read;
    ASSERT_TRUE(FileTransfer::loadData(database(), a.id, read));
    EXPECT_EQ(bytes, read);
    ASSERT_TRUE(FileTransfer::removeData(database(), a.id));
    EXPECT_FALSE(FileTransfer::loadData(database(), a.id, read));
    ASSERT_TRUE(FileTransfer::removeData(database(), boost::none));
    EXPECT_EQ(0, count("FileTransferData"));
}

TEST_F(FileTransferTest, RemoveCompletedKeepsReferencedOnesAndUnlinksAfterCommit) {
    auto her = participant(*chat, *alice);
    FileTransfer shown = make(State::Done);
    TextMessage(database(), *chat, *her, true, TextMessage::Type::FileTransfer, "", shown.id);
    FileTransfer ended = make(State::Aborted);
    FileTransfer running = make(State::Progressing);
    FileTransfer gone = make(State::Done);
    std::string const shownFile = fileOf(shown.id), endedFile = fileOf(ended.id);

    // Inside the caller's transaction the rows go but the files wait: a rollback would keep the rows.
    std::vector<data::RemovedId> ids;
    std::vector<data::RemovedUri> users;
    {
        orv::db::Transaction transaction(database().m_database);
        ASSERT_TRUE(FileTransfer::removeCompleted(database(), ids, users, directory(), ended.id));
    }
    EXPECT_TRUE(boost::filesystem::exists(endedFile));
    EXPECT_EQ(4, count("FileTransfers"));

    ids.clear();
    ASSERT_TRUE(FileTransfer::removeCompleted(database(), ids, users, directory()));
    ASSERT_EQ(2u, ids.size());
    EXPECT_EQ(ended.id, ids[0].id);
    EXPECT_EQ(gone.id, ids[1].id);  // its file never existed: no error
    EXPECT_FALSE(ids[0].asNumber);
    EXPECT_TRUE(users.empty());  // alice is a contact
    EXPECT_FALSE(boost::filesystem::exists(endedFile));
    EXPECT_TRUE(boost::filesystem::exists(shownFile));
    EXPECT_EQ(2, count("FileTransfers"));
    EXPECT_EQ(1, count("FileTransfers", "FileTransferId = " + std::to_string(running.id)));
}

TEST_F(FileTransferTest, JsonForms) {
    FileTransfer offered = make(State::Offered);
    EXPECT_EQ("{\"id\":\"" + std::to_string(offered.id) +
                  "\",\"incoming\":true,\"contentType\":\"image/png\",\"description\":\"a picture\","
                  "\"suggestedFilename\":\"file.png\",\"currentSize\":0,\"userUri\":\"" +
                  alice->uri().text() + "\",\"totalSize\":2048,\"status\":\"Request\"}",
              json(offered));
    FileTransfer aborted = make(State::Aborted, Reason::TooLarge);
    EXPECT_NE(std::string::npos, json(aborted).find("\"abortReason\":\"TooLarge\""));

    FileTransfer::Update update(7);
    update.path = "/p";
    update.bytesTransferred = 5;
    update.setState(State::Aborted);
    EXPECT_EQ(
        "{\"id\":\"7\",\"path\":\"/p\",\"currentSize\":5,\"status\":\"Aborted\",\"abortReason\":\"GeneralFailure\"}",
        orv::db::print(update));
    EXPECT_EQ(
        "pav::data::FileTransfer[" + std::to_string(offered.id) + " " + alice->uri().text() + " Incoming Offered]",
        orv::db::print(offered));
    orv::json::parser::Value request("{\"id\":\"" + std::to_string(offered.id) + "\"}");
    EXPECT_EQ(offered.id, FileTransfer(database(), request.asObject()).id);
    EXPECT_EQ("*unknown* [code=40]", orv::db::print(static_cast<Reason::type>(40)));
}

TEST(FileTransferPaths, QuotingAndLastComponent) {
    EXPECT_EQ("\"a&\"b&&c\"", data::detail::quotedPath("a\"b&c"));
    EXPECT_EQ("c.png", *data::detail::lastComponent(std::string("/a/b/c.png")));
    EXPECT_FALSE(data::detail::lastComponent(std::string("/a/b/")));
    EXPECT_FALSE(data::detail::lastComponent(boost::none));
}

}  // namespace
}  // namespace pav::test
