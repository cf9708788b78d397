#include "pavcore/core/tests/ChatFixture.h"

#include "pavcore/core/data/PictureTransfer.h"
#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"

#include <boost/filesystem/operations.hpp>

#include <fstream>

namespace pav::test {
namespace {

using data::Conversation;
using data::FileTransfer;
using data::PictureTransfer;
using State = FileTransfer::State;

class PictureTransferTest : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        alice = contact(1);
        chat.reset(new Conversation(Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact)));
        boost::filesystem::create_directories(m_config.autoReceiveDirectory);
    }
    std::int64_t transfer(bool incoming, State::type state, boost::optional<std::string> path = boost::none) {
        return FileTransfer::create(database(), chat->id, orv::pin::Pin(pinOf(1)), incoming, path, "image/jpeg",
                                    "holiday", std::string("pic.jpg"), 100u, state, boost::none, 0)
            .id;
    }
    std::unique_ptr<data::User> alice;
    std::unique_ptr<Conversation> chat;
};

TEST_F(PictureTransferTest, HigherQualityRequest) {
    PictureTransfer picture = PictureTransfer::create(database(), transfer(true, State::Done, std::string("/s")),
                                                      boost::none, std::string("large-1"), 5000u);
    EXPECT_TRUE(picture.higherQualityAvailable());
    EXPECT_EQ("{\"id\":\"" + std::to_string(picture.id) + "\",\"incoming\":true,\"userUri\":\"" + alice->uri().text() +
                  "\",\"higherQualityAvailable\":true,\"suggestedFilename\":\"pic.jpg\",\"success\":true,"
                  "\"successfulSize\":100,\"contentType\":\"image/jpeg\",\"description\":\"holiday\","
                  "\"status\":\"Idle\",\"smallestPicturePath\":\"/s\",\"largestPicturePath\":\"/s\"}",
              json(picture));
    FileTransfer* large = picture.setLargeTransfer();
    ASSERT_NE(nullptr, large);
    EXPECT_EQ(State::Offered, large->state);
    EXPECT_EQ(5000u, *large->totalSize);
    EXPECT_FALSE(large->path);  // incoming: the large file has no place yet
    EXPECT_FALSE(picture.higherQualityAvailable());
    PictureTransfer loaded(database(), picture.id);
    ASSERT_TRUE(loaded.large);
    EXPECT_NE(std::string::npos, json(loaded).find("\"status\":\"RequestHigherQuality\""));
    EXPECT_EQ(nullptr, loaded.setLargeTransfer());
}

TEST_F(PictureTransferTest, NoLargeTransferWithoutAnAdvertisedSize) {
    PictureTransfer picture =
        PictureTransfer::create(database(), transfer(true, State::Done), boost::none, std::string("u"), boost::none);
    EXPECT_FALSE(picture.higherQualityAvailable());
    EXPECT_EQ(nullptr, picture.setLargeTransfer());
    EXPECT_EQ(1, count("FileTransfers"));
}

TEST_F(PictureTransferTest, LargeUriIsUniqueOnlyForOutgoingPictures) {
    PictureTransfer::create(database(), transfer(true, State::Done), boost::none, std::string("same"), 1u);
    PictureTransfer::create(database(), transfer(true, State::Done), boost::none, std::string("same"), 1u);
    EXPECT_THROW(PictureTransfer(database(), std::string("same")), data::not_found);
    PictureTransfer mine =
        PictureTransfer::create(database(), transfer(false, State::Done), boost::none, std::string("same"), 1u);
    EXPECT_THROW(
        PictureTransfer::create(database(), transfer(false, State::Done), boost::none, std::string("same"), 1u),
        orv::db::db_error);
    EXPECT_EQ(mine.id, PictureTransfer(database(), std::string("same")).id);
    EXPECT_EQ(0, PictureTransfer::conversationId(database(), mine.id));
    FileTransfer::List files;
    ASSERT_TRUE(FileTransfer::loadAll(database(), files));
    EXPECT_EQ(1u, files.size());  // the failed picture's transfer belongs to no picture
}

TEST_F(PictureTransferTest, UpdatesForTheUi) {
    PictureTransfer picture =
        PictureTransfer::create(database(), transfer(false, State::Progressing), boost::none, boost::none, boost::none);
    FileTransfer::Update progress(picture.small->id);
    progress.bytesTransferred = 42;
    PictureTransfer::Update change(database(), picture.id, progress);
    EXPECT_EQ(PictureTransfer::Update::listChange, change.kind);
    EXPECT_EQ("{\"id\":\"" + std::to_string(picture.id) + "\",\"currentSize\":42}", change.json);
    progress.setState(State::Done);
    PictureTransfer::Update whole(database(), picture.id, progress);
    EXPECT_EQ(PictureTransfer::Update::listElements, whole.kind);
    EXPECT_EQ(0u, whole.json.find("{\"id\":\"" + std::to_string(picture.id) + "\",\"incoming\":false"));
}

TEST_F(PictureTransferTest, RemoveCompletedWaitsForTheLargeTransfer) {
    PictureTransfer picture =
        PictureTransfer::create(database(), transfer(true, State::Done), boost::none, std::string("u"), 10u);
    FileTransfer* large = picture.setLargeTransfer();
    ASSERT_NE(nullptr, large);
    FileTransfer::Update progressing(large->id);
    progressing.setState(State::Progressing);
    ASSERT_TRUE(FileTransfer::update(database(), progressing));
    std::string const directory = m_config.autoReceiveDirectory;
    std::string const smallFile = directory + "/" + std::to_string(picture.small->id);
    std::ofstream(smallFile) << "jpeg";

    std::vector<data::RemovedId> ids;
    std::vector<data::RemovedUri> users;
    ASSERT_TRUE(PictureTransfer::removeCompleted(database(), ids, users, directory));
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(boost::filesystem::exists(smallFile));

    FileTransfer::Update done(large->id);
    done.setState(State::Done);
    ASSERT_TRUE(FileTransfer::update(database(), done));
    ASSERT_TRUE(PictureTransfer::removeCompleted(database(), ids, users, directory));
    ASSERT_EQ(1u, ids.size());
    EXPECT_EQ(picture.id, ids[0].id);
    EXPECT_FALSE(boost::filesystem::exists(smallFile));
    EXPECT_EQ(0, count("FileTransfers"));
    EXPECT_EQ(0, count("PictureTransfers"));
}

// Inside the caller's transaction the rows go but the files wait: a rollback would keep the rows.
TEST_F(PictureTransferTest, RemoveCompletedInTheCallersTransactionKeepsTheFiles) {
    PictureTransfer picture =
        PictureTransfer::create(database(), transfer(true, State::Done), boost::none, std::string("u"), 10u);
    std::string const directory = m_config.autoReceiveDirectory;
    std::string const smallFile = directory + "/" + std::to_string(picture.small->id);
    std::ofstream(smallFile) << "jpeg";

    std::vector<data::RemovedId> ids;
    std::vector<data::RemovedUri> users;
    {
        orv::db::Transaction transaction(database().m_database);
        ASSERT_TRUE(PictureTransfer::removeCompleted(database(), ids, users, directory));
    }
    EXPECT_TRUE(boost::filesystem::exists(smallFile));
    EXPECT_EQ(1, count("PictureTransfers"));
}

TEST_F(PictureTransferTest, OutgoingPaths) {
    PictureTransfer picture = PictureTransfer::create(database(), transfer(false, State::Aborted, std::string("/orig")),
                                                      boost::none, boost::none, boost::none);
    std::string const element = json(picture);
    EXPECT_NE(std::string::npos, element.find("\"status\":\"Idle\",\"mostRecentError\":\"GeneralFailure\","
                                              "\"smallestPicturePath\":\"" +
                                              m_config.autoReceiveDirectory + "/" + std::to_string(picture.small->id) +
                                              "\",\"largestPicturePath\":\"/orig\"}"));
    EXPECT_EQ("pav::data::PictureTransfer[" + std::to_string(picture.id) + " " + alice->uri().text() +
                  " Outgoing smallId=" + std::to_string(picture.small->id) + "]",
              orv::db::print(picture));
}

}  // namespace
}  // namespace pav::test
