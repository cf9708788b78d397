// Group pictures on two simulated phones: a share on A reaches B through the real sync sender and
// receiver with its files, caption changes, comments and deletions follow the owner's and the
// administrator's rights, favourites stay local; the resize and cancel requests with their path
// checks; the members' resolution wishes; the 80-picture limit; and the persisted transfer queue
// ("CURL" rows) over a real groups database with a fake clock and a recording picture cloud.
#include "runtime/io/Clock.h"
#include "wmgroups/tests/GroupPhone.h"

#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "wmgroups/data/GroupPicture.h"
#include "wmgroups/data/GroupPictureComment.h"
#include "wmgroups/image/state/StateBase.h"
#include "wmgroups/qmt/MessageType.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/tests/PictureManagerTestPeer.h"
#include "wmgroups/utils/MccInfo.h"
#include "wmgroups/veridia/CloudRequests.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem/operations.hpp>

#include <algorithm>

namespace tuq::test {
namespace {

namespace Names = database::GroupTableName;
namespace fs = boost::filesystem;
using core::PersistedPictureTransferManager;
using database::UnsentMessage;
using veridia::RequestType;

class SteadyMcc : public utils::MccInfo {
public:
    Status refresh() override { return Unchanged; }
};

// The cloud's requests as "kind #id"; the group tokens asked for as "token <server id> #id".
class RecordingTransfers final : public PersistedPictureTransferManager {
public:
    class Cloud : public veridia::CloudRequests {
    public:
        explicit Cloud(std::vector<std::string>& log) : m_log(log) {}
        void getMccUrl(std::string const&, unsigned id) override { note("mcc", id); }
        void getAuthToken(std::string const&, std::string const&, unsigned id) override { note("authToken", id); }
        void registerPin(std::string const&, std::string const&, std::string const&, unsigned id) override {
            note("registerPin", id);
        }
        void requestDownload(std::string const&, std::string const&, std::string const&, std::string const&,
                             std::string const&, unsigned id) override {
            note("download", id);
        }
        void requestUpload(std::string const&, std::string const&, std::string const&, std::string const&,
                           unsigned id) override {
            note("upload", id);
        }
        void note(std::string const& kind, unsigned id) { m_log.push_back(kind + " #" + std::to_string(id)); }
        std::vector<std::string>& m_log;
    };

    using PersistedPictureTransferManager::PersistedPictureTransferManager;
    veridia::CloudRequests& getConnection() override { return m_cloud; }
    void requestGroupToken(std::string const& serverId, unsigned id) override {
        log.push_back("token " + serverId + " #" + std::to_string(id));
    }
    std::vector<std::string> log;

private:
    Cloud m_cloud{log};
};

class PictureManagerTest : public ::testing::Test {
protected:
    PictureManagerTest() {
        for (GroupPhone* phone : {&a, &b}) {
            phone->m_sender = std::make_unique<sync::GroupSyncSender>(
                *phone, phone->m_profile, orv::io::Clock([this] { return ++m_recordTime; }));
            equip(*phone);
        }
    }
    void equip(GroupPhone& phone, PersistedPictureTransferManager::Queue queue = {}) {
        phone.m_transfers.reset();
        phone.m_images = std::make_unique<veridia::ImageHelper>(orv::os::Permissions(0640, UINT32_MAX, UINT32_MAX),
                                                                veridia::ImageHelper::Limits());
        phone.m_pictures = std::make_unique<core::PictureManager>(
            phone, &phone.m_events, orv::pin::Pin(phone.pin()), phone.m_dir.file("pictures"),
            std::vector<std::string>{phone.m_dir.file("share")},
            orv::io::Clock([this] { return m_pictureTime += m_pictureStep; }));
        core::PictureTransferManager::Settings settings;
        settings.pictureDir = phone.m_dir.file("pictures");
        phone.m_transfers = std::make_unique<RecordingTransfers>(phone, phone.m_profile, m_mcc, settings,
                                                                 *phone.m_pictures, *phone.m_database, queue,
                                                                 orv::io::Clock([&phone] { return phone.m_now; }));
        fs::create_directories(phone.m_dir.file("share/tmp"));
    }
    static RecordingTransfers& transfers(GroupPhone& phone) {
        return static_cast<RecordingTransfers&>(*phone.m_transfers);
    }
    void settle() { EXPECT_EQ("", m_air.settle(m_loop)); }
    void joinedGroup() {
        m_groupA = a.createOnlyGroup();
        ASSERT_NE(0u, m_groupA);
        m_groupB = a.addMember(b, m_groupA);
        ASSERT_NE(0u, m_groupB);
        settle();
    }
    // A JPEG of the given size in the phone's shared folder.
    static std::string picture(GroupPhone& phone, std::string const& name, int width = 800, int height = 600) {
        std::string const path = phone.m_dir.file("share/" + name);
        pav::testing::writeBytes(path,
                                 pav::testing::encodePicture(pav::testing::makePicture(width, height), "jpeg", 80));
        return path;
    }
    static std::vector<std::unique_ptr<UnsentMessage>> rows(GroupPhone& phone) {
        database::PersistedInterface::Messages out;
        phone.m_database->getUnsentMessages(qmt::MessageType::CURL_REQUEST_TYPE, out, boost::none, boost::none);
        return out;
    }
    static orv::json::parser::Value parsed(std::string const& json) { return orv::json::parser::Value::parse(json); }
    static std::string member(std::string const& elements, std::size_t index, std::string const& key) {
        auto const value = parsed(elements);
        auto const& array = value.asArray();
        if (index >= array.size()) return "<none>";
        auto const& object = array[index].asObject();
        auto const found = object.find(key);
        if (found == object.end()) return "<absent>";
        std::string out;
        found->value->write(out);
        return out;
    }
    // The bodies of the named replies, as JSON texts.
    static std::vector<std::string> named(GroupPhone& phone, std::string const& name) {
        std::vector<std::string> out;
        for (std::string const& json : phone.m_ui) {
            auto const value = parsed(json);
            auto const found = value.asObject().find(name);
            if (found == value.asObject().end()) continue;
            out.emplace_back();
            found->value->write(out.back());
        }
        return out;
    }
    static std::size_t count(GroupPhone& phone, std::string const& kind, std::string const& type) {
        return phone.uiMessages(kind, type).size();
    }

    orv::io::AsyncLoop m_loop;
    orv::db::Sqlite3 m_library;
    Air m_air;
    GroupPhone a{m_air, m_library, m_loop, "0a0a0a0a", "Alice", 11};
    GroupPhone b{m_air, m_library, m_loop, "0b0b0b0b", "Bob", 22};
    SteadyMcc m_mcc;
    // Record times after the own joining (which takes the real clock), so that marks are made.
    std::uint64_t m_recordTime = orv::io::Clock().milliseconds() + 1000000000;
    std::uint64_t m_pictureTime = 1760000000000;
    // How far the pictures' clock moves at each reading.
    std::uint64_t m_pictureStep = 1000;
    std::uint32_t m_groupA = 0;
    std::uint32_t m_groupB = 0;
};

TEST_F(PictureManagerTest, AShareReachesBWithItsFilesAndFollowsTheRights) {
    joinedGroup();
    std::string const groupUri = data::Group::makeUri(m_groupA);
    std::string const source = picture(a, "sunset.jpg");
    a.m_ui.clear();
    a.request(R"({"groupPictureShare":{"picturePath":")" + source + R"(","caption":"Sunset","groupUri":")" + groupUri +
              R"(","shareStatusId":"s1","cookie":"k7"}})");
    std::vector<std::string> const responses = named(a, "groupPictureShareResponse");
    ASSERT_EQ(1u, responses.size());
    EXPECT_EQ("{\"status\":\"Succeeded\",\"cookie\":\"k7\"}", responses[0]);
    EXPECT_EQ(1u, count(a, "listAdd", "groupPictureShareStatus"));
    std::string const added = elementsOf(a.m_ui, "listAdd", "groupPicture");
    std::string const uri = parsed(member(added, 0, "uri")).asString();
    std::uint32_t groupId = 0;
    std::uint64_t timestamp = 0;
    ASSERT_TRUE(data::GroupPicture::parseUri(uri, groupId, timestamp));
    EXPECT_EQ(m_groupA, groupId);
    EXPECT_EQ("\"" + std::to_string(timestamp) + "\"", member(added, 0, "timestamp"));
    EXPECT_EQ("\"Sunset\"", member(added, 0, "caption"));
    EXPECT_EQ("\"tuqpim://groupContact/0A0A0A0A\"", member(added, 0, "groupContactUri"));
    std::string const key = std::to_string(timestamp);
    EXPECT_TRUE(a.record(m_groupA, Names::Photos_P, key));
    EXPECT_TRUE(a.m_database->tableExists(m_groupA, Names::Photos_K + ":" + key));
    // The upload waits for its group token; its row is "Sent" with one start.
    auto queued = rows(a);
    ASSERT_EQ(1u, queued.size());
    EXPECT_EQ(UnsentMessage::State_Sent, queued[0]->state);
    EXPECT_EQ(1u, queued[0]->sendRetryCounter);
    EXPECT_EQ(qmt::MessageType::Subtype::CURL_UPLOAD, queued[0]->subtype.value_or(""));
    EXPECT_EQ(m_pictureTime == timestamp, true);

    b.m_ui.clear();
    settle();
    ASSERT_EQ(1u, count(b, "listAdd", "groupPicture"));
    std::string const atB = elementsOf(b.m_ui, "listAdd", "groupPicture");
    std::string const uriB = data::GroupPicture::makeUri(m_groupB, timestamp);
    EXPECT_EQ("\"" + uriB + "\"", member(atB, 0, "uri"));
    EXPECT_EQ("\"Sunset\"", member(atB, 0, "caption"));
    EXPECT_EQ("\"tuqpim://groupContact/0A0A0A0A\"", member(atB, 0, "groupContactUri"));
    EXPECT_EQ("true", member(atB, 0, "isPictureUpdated"));
    std::string const thumbnail = parsed(member(atB, 0, "picturePathThumbnail")).asString();
    EXPECT_TRUE(fs::exists(thumbnail));
    EXPECT_TRUE(fs::exists(parsed(member(atB, 0, "picturePathFullsize")).asString()));
    EXPECT_EQ("[]", elementsOf(b.m_ui, "listAll", "groupPictureComment"));
    EXPECT_TRUE(b.m_database->tableExists(m_groupB, Names::Photos_K + ":" + key));

    // The upload's end: A's cloud id record reaches B, whose download asks for the group's token.
    a.m_transfers->uploadSucceeded(queued[0]->id, m_groupA, timestamp, "file77");
    EXPECT_TRUE(rows(a).empty());
    settle();
    auto downloads = rows(b);
    ASSERT_EQ(1u, downloads.size());
    EXPECT_EQ(qmt::MessageType::Subtype::CURL_DOWNLOAD, downloads[0]->subtype.value_or(""));
    EXPECT_EQ(UnsentMessage::State_Sent, downloads[0]->state);
    ASSERT_TRUE(b.m_transfers->getRequest(downloads[0]->id));
    EXPECT_EQ(std::string("file77"), b.m_transfers->getRequest(downloads[0]->id)->fileId.value_or(""));
    // Listing again while the full-size file is missing queues no second download.
    fs::remove(parsed(member(atB, 0, "picturePathFullsize")).asString());
    b.request(R"({"requestListAll":{"type":"groupPicture","id":")" + data::Group::makeUri(m_groupB) + R"("}})");
    b.request(R"({"requestListAll":{"type":"groupPicture","id":")" + data::Group::makeUri(m_groupB) + R"("}})");
    EXPECT_EQ(1u, rows(b).size());
    EXPECT_EQ("<absent>", member(elementsOf(b.m_ui, "listAll", "groupPicture"), 0, "picturePathFullsize"));

    // Captions: only the owner changes them, and only to another text.
    b.m_ui.clear();
    b.request(R"({"groupPictureCaptionChange":{"caption":"Mine","pictureUri":")" + uriB + R"("}})");
    a.request(R"({"groupPictureCaptionChange":{"caption":"Sunset","pictureUri":")" + uri + R"("}})");
    settle();
    EXPECT_EQ(0u, count(b, "listChange", "groupPicture"));
    a.request(R"({"groupPictureCaptionChange":{"caption":"Dusk","pictureUri":")" + uri + R"("}})");
    settle();
    ASSERT_EQ(1u, count(b, "listChange", "groupPicture"));
    EXPECT_EQ("\"Dusk\"", member(elementsOf(b.m_ui, "listChange", "groupPicture"), 0, "caption"));

    // A comment of B reaches A, with its mark; an empty one is skipped.
    a.m_ui.clear();
    b.request(R"({"groupPictureCommentAdd":{"message":"","pictureUri":")" + uriB + R"("}})");
    b.request(R"({"groupPictureCommentAdd":{"message":"Nice","pictureUri":")" + uriB + R"(","cookie":"q1"}})");
    ASSERT_EQ(1u, count(b, "listAdd", "groupPictureComment"));
    auto const addValue = parsed(b.uiMessages("listAdd", "groupPictureComment")[0]);
    auto const& commentAdd = addValue.asObject().get("listAdd").asObject();
    EXPECT_EQ(uriB, commentAdd.get("id").asString());
    EXPECT_EQ("q1", commentAdd.get("cookie").asString());
    settle();
    std::string const comment = elementsOf(a.m_ui, "listAdd", "groupPictureComment");
    EXPECT_EQ("\"Nice\"", member(comment, 0, "message"));
    EXPECT_EQ("\"tuqpim://groupContact/0B0B0B0B\"", member(comment, 0, "senderUri"));
    EXPECT_EQ("true", member(elementsOf(a.m_ui, "listChange", "groupPicture"), 0, "isPictureCommentsUpdated"));
    EXPECT_EQ("\"Nice\"", member(elementsOf(a.m_ui, "listChange", "groupPicture"), 0, "lastCommentText"));
    a.request(R"({"groupClearSplatPictureComments":{"pictureUri":")" + uri + R"("}})");
    EXPECT_FALSE(a.m_database->getNotification(uri + "/COMMENT", m_groupA));

    // A favourite stays on B: its mark is local, only its comment travels.
    b.m_ui.clear();
    a.m_ui.clear();
    b.request(R"({"groupPictureFavoriteTagAdd":{"pictureUri":")" + uriB + R"("}})");
    EXPECT_EQ("\"Tagged this picture as a favorite.\"",
              member(elementsOf(b.m_ui, "listAdd", "groupPictureComment"), 0, "message"));
    EXPECT_EQ("true", member(elementsOf(b.m_ui, "listChange", "groupPicture"), 0, "favorite"));
    b.request(R"({"groupPictureFavoriteTagAdd":{"pictureUri":")" + uriB + R"("}})");
    EXPECT_EQ(1u, count(b, "listAdd", "groupPictureComment")) << "a second tag is refused";
    settle();
    EXPECT_FALSE(a.record(m_groupA, Names::InternalPhotoFavorites, key));
    EXPECT_EQ("false", member(elementsOf(a.m_ui, "listChange", "groupPicture"), 0, "favorite"));
    b.request(R"({"groupPictureFavoriteTagRemove":{"pictureUri":")" + uriB + R"("}})");
    EXPECT_FALSE(b.record(m_groupB, Names::InternalPhotoFavorites, key));
    EXPECT_EQ("false", member(elementsOf(b.m_ui, "listChange", "groupPicture"), 0, "favorite"));

    // B is no administrator: A's picture stays; A's deletion reaches B with the files.
    b.m_ui.clear();
    b.request(R"({"groupPictureDelete":{"pictureUri":")" + uriB + R"(","localOnly":false}})");
    EXPECT_EQ(0u, count(b, "listRemove", "groupPicture"));
    EXPECT_TRUE(b.record(m_groupB, Names::Photos_P, key));
    a.request(R"({"groupPictureDelete":{"pictureUri":")" + uri + R"(","localOnly":false}})");
    EXPECT_EQ(1u, count(a, "listRemove", "groupPicture"));
    settle();
    ASSERT_EQ(1u, count(b, "listRemove", "groupPicture"));
    EXPECT_EQ("\"" + uriB + "\"", member(elementsOf(b.m_ui, "listRemove", "groupPicture"), 0, "uri"));
    EXPECT_FALSE(b.record(m_groupB, Names::Photos_P, key));
    EXPECT_FALSE(b.record(m_groupB, Names::Photos_C, key));
    EXPECT_FALSE(fs::exists(thumbnail));
    EXPECT_FALSE(b.m_database->tableExists(m_groupB, Names::Photos_K + ":" + key));
    EXPECT_FALSE(a.m_database->tableExists(m_groupA, Names::Photos_K + ":" + key));
}

// B's account came to this phone from A's PIN (a device switch): A's picture and comment are B's
// own on B's phone as the UI is told of them, and B may change the caption and delete the picture
// as their owner; the comment keeps its stored key, and no feed update is made of them.
TEST_F(PictureManagerTest, APictureOfTheUsersFormerPhoneIsTheUsers) {
    joinedGroup();
    ASSERT_TRUE(b.m_profile.addFormerPin(a.pin()));
    std::string const groupUriA = data::Group::makeUri(m_groupA);
    a.request(R"({"groupPictureShare":{"picturePath":")" + picture(a, "lake.jpg") +
              R"(","caption":"Lake","groupUri":")" + groupUriA + R"("}})");
    std::string const uri = parsed(member(elementsOf(a.m_ui, "listAdd", "groupPicture"), 0, "uri")).asString();
    b.m_ui.clear();
    settle();
    std::uint32_t groupId = 0;
    std::uint64_t timestamp = 0;
    ASSERT_TRUE(data::GroupPicture::parseUri(uri, groupId, timestamp));
    std::string const uriB = data::GroupPicture::makeUri(m_groupB, timestamp);
    a.request(R"({"groupPictureCommentAdd":{"message":"Calm","pictureUri":")" + uri + R"("}})");
    settle();
    std::string const own = "\"tuqpim://groupContact/0B0B0B0B\"";
    EXPECT_EQ(own, member(elementsOf(b.m_ui, "listAdd", "groupPicture"), 0, "groupContactUri"));
    EXPECT_EQ(own, member(elementsOf(b.m_ui, "listAdd", "groupPictureComment"), 0, "senderUri"));
    b.request(R"({"requestListAll":{"type":"groupPicture","id":")" + data::Group::makeUri(m_groupB) + R"("}})");
    b.request(R"({"requestListAll":{"type":"groupPictureComment","id":")" + uriB + R"("}})");
    EXPECT_EQ(own, member(elementsOf(b.m_ui, "listAll", "groupPicture"), 0, "groupContactUri"));
    std::string const comments = elementsOf(b.m_ui, "listAll", "groupPictureComment");
    EXPECT_EQ(own, member(comments, 0, "senderUri"));
    EXPECT_NE(std::string::npos, member(comments, 0, "messageId").find("/0a0a0a0a")) << comments;
    core::GroupUpdateManager::Items updates;
    ASSERT_TRUE(b.m_updates->getUpdates(m_groupB, updates));
    EXPECT_TRUE(updates.empty());

    // The caption is B's to change, and the picture B's to delete, though B is no administrator.
    a.m_ui.clear();
    b.request(R"({"groupPictureCaptionChange":{"caption":"Still lake","pictureUri":")" + uriB + R"("}})");
    settle();
    EXPECT_EQ("\"Still lake\"", member(elementsOf(a.m_ui, "listChange", "groupPicture"), 0, "caption"));
    b.request(R"({"groupPictureDelete":{"pictureUri":")" + uriB + R"(","localOnly":false}})");
    settle();
    EXPECT_EQ(1u, count(a, "listRemove", "groupPicture"));
    EXPECT_FALSE(a.record(m_groupA, Names::Photos_P, std::to_string(timestamp)));
}

// Comments made within one millisecond (the clock does not move) each reach the other phone.
TEST_F(PictureManagerTest, CommentsWithinOneMillisecondAreEachKept) {
    joinedGroup();
    a.request(R"({"groupPictureShare":{"picturePath":")" + picture(a, "lake.jpg") +
              R"(","caption":"Lake","groupUri":")" + data::Group::makeUri(m_groupA) + R"("}})");
    std::string const uri = parsed(member(elementsOf(a.m_ui, "listAdd", "groupPicture"), 0, "uri")).asString();
    settle();
    m_pictureStep = 0;
    for (char const* text : {"Calm", "Cold", "Clear"})
        a.request(R"({"groupPictureCommentAdd":{"message":")" + std::string(text) + R"(","pictureUri":")" + uri +
                  R"("}})");
    settle();
    std::uint32_t groupId = 0;
    std::uint64_t timestamp = 0;
    ASSERT_TRUE(data::GroupPicture::parseUri(uri, groupId, timestamp));
    b.m_ui.clear();
    b.request(R"({"requestListAll":{"type":"groupPictureComment","id":")" +
              data::GroupPicture::makeUri(m_groupB, timestamp) + R"("}})");
    std::string const comments = elementsOf(b.m_ui, "listAll", "groupPictureComment");
    for (char const* text : {"Calm", "Cold", "Clear"}) EXPECT_NE(std::string::npos, comments.find(text)) << comments;
}

TEST_F(PictureManagerTest, TheShareStatusListHoldsThePendingShares) {
    joinedGroup();
    std::string const list = R"({"requestListAll":{"type":"groupPictureShareStatus"}})";
    // None pending: the header and one empty last chunk.
    a.m_ui.clear();
    a.request(list);
    EXPECT_EQ(
        (std::vector<std::string>{R"({"listAll":{"type":"groupPictureShareStatus"}})",
                                  R"({"listChunk":{"type":"groupPictureShareStatus","elements":[],"last":true}})"}),
        a.m_ui);
    a.request(R"({"groupPictureShare":{"picturePath":")" + picture(a, "sunset.jpg") + R"(","caption":"Sunset",)" +
              R"("groupUri":")" + data::Group::makeUri(m_groupA) + R"(","shareStatusId":"s1"}})");
    auto const queued = rows(a);
    ASSERT_EQ(1u, queued.size());
    a.m_ui.clear();
    a.request(list);
    std::string const pending = elementsOf(a.m_ui, "listAll", "groupPictureShareStatus");
    EXPECT_EQ("\"s1\"", member(pending, 0, "shareStatusId"));
    EXPECT_EQ("\"InProgress\"", member(pending, 0, "statusUpdateType"));
    EXPECT_EQ("\"" + data::Group::makeUri(m_groupA) + "\"", member(pending, 0, "groupUri"));
    EXPECT_EQ("<none>", member(pending, 1, "shareStatusId"));
    // The transfer ended: nothing pending any more.
    ASSERT_TRUE(a.m_transfers->getRequest(queued[0]->id));
    a.m_transfers->deleteRequest(queued[0]->id);
    a.m_ui.clear();
    a.request(list);
    EXPECT_EQ("[]", elementsOf(a.m_ui, "listAll", "groupPictureShareStatus"));
}

TEST_F(PictureManagerTest, ResizeForUploadAndCancelKeepToTheirFolders) {
    joinedGroup();
    std::string const groupUri = data::Group::makeUri(m_groupA);
    std::string const good = picture(a, "good.jpg");
    std::string const tmp = a.m_dir.file("share/tmp");
    std::string const outside = a.m_dir.file("outside.jpg");
    pav::testing::writeBytes(outside, pav::testing::encodePicture(pav::testing::makePicture(50, 40), "jpeg", 80));
    // A voice note shared on as a picture: readable, and no picture.
    std::string const note = a.m_dir.file("share/note.amr");
    pav::testing::writeBytes(note, "#!AMR\n" + std::string(310, char(0x3c)));
    struct Case {
        std::string source;
        std::string tempDir;
        std::string status;
    } const cases[] = {
        {a.m_dir.file("share/missing.jpg"), tmp, "FailedFileDoesNotExist"},
        {note, tmp, "FailedWrongPictureType"},
        {outside, tmp, "FailedFileAccessError"},
        {a.m_dir.file("share/../outside.jpg"), tmp, "FailedFileAccessError"},
        {good, a.m_dir.str(), "FailedFileAccessError"},
        {good, tmp, "Succeeded"},
        {good, tmp + "/", "Succeeded"},
        // An allowed folder itself (the sandbox's temporary folder the UI names as its own).
        {good, a.m_dir.file("share/"), "Succeeded"},
    };
    std::vector<std::string> made;
    for (Case const& c : cases) {
        a.m_ui.clear();
        a.request(R"({"groupPictureResizeForUpload":{"picturePath":")" + c.source + R"(","tempDir":")" + c.tempDir +
                  R"(","groupUri":")" + groupUri + R"("}})");
        std::vector<std::string> const replies = named(a, "groupPictureResizeForUploadResponse");
        ASSERT_EQ(1u, replies.size()) << c.source;
        auto const value = parsed(replies[0]);
        auto const& body = value.asObject();
        EXPECT_EQ(c.status, body.get("status").asString()) << c.source << " " << c.tempDir;
        EXPECT_EQ(c.source, body.get("picturePath").asString());
        std::string const thumbnail = body.get("picturePathThumbnail").asString();
        if (c.status != "Succeeded") {
            EXPECT_EQ("", thumbnail);
            continue;
        }
        EXPECT_EQ(fs::weakly_canonical(c.tempDir).string(), fs::path(thumbnail).parent_path().string());
        EXPECT_TRUE(boost::algorithm::ends_with(thumbnail, "-thumb.jpg"));
        EXPECT_TRUE(fs::exists(thumbnail));
        made.push_back(thumbnail);
    }
    ASSERT_EQ(3u, made.size());
    EXPECT_NE(made[0], made[1]) << "each temporary picture has a name of its own";
    // Only a file this service made is deleted, once.
    EXPECT_TRUE(a.m_pictures->deleteTemporaryPicture(made[0]));
    EXPECT_FALSE(fs::exists(made[0]));
    EXPECT_FALSE(a.m_pictures->deleteTemporaryPicture(made[0]));
    EXPECT_FALSE(a.m_pictures->deleteTemporaryPicture(good));
    EXPECT_TRUE(fs::exists(good));
    // A share may use the temporary thumbnail, which then is no longer the UI's to cancel.
    a.m_ui.clear();
    a.request(R"({"groupPictureShare":{"picturePath":")" + good + R"(","picturePathThumbnail":")" + made[1] +
              R"(","caption":"","groupUri":")" + groupUri + R"("}})");
    EXPECT_EQ(1u, count(a, "listAdd", "groupPicture"));
    EXPECT_FALSE(a.m_pictures->deleteTemporaryPicture(made[1]));
    // Outside the allowed folders, or for a group that does not exist, nothing is shared.
    for (std::string const& request :
         {R"({"groupPictureShare":{"picturePath":")" + outside + R"(","caption":"x","groupUri":")" + groupUri +
              R"("}})",
          R"({"groupPictureShare":{"picturePath":")" + good + R"(","caption":"x","groupUri":"tuqpim://group/99"}})"}) {
        a.m_ui.clear();
        a.request(request);
        EXPECT_EQ(std::vector<std::string>{"{\"status\":\"FailedResizeError\"}"},
                  named(a, "groupPictureShareResponse"));
        EXPECT_EQ(0u, count(a, "listAdd", "groupPicture"));
    }
    EXPECT_EQ(1u, rows(a).size());
}

TEST_F(PictureManagerTest, TheMembersResolutionWishes) {
    joinedGroup();
    // The group's own rows come from the group manager; they are replaced here.
    struct Case {
        std::vector<std::string> texts;
        unsigned expected;
    } const cases[] = {
        {{}, 640},
        {{"480x320,320", "768x1024,1024"}, 1024},
        {{"480x320,abc"}, 640},
        {{"no comma at all", "768x1024,900"}, 900},
        {{"768x1024,99999999999999"}, 1280},
    };
    for (Case const& c : cases) {
        std::vector<database::DatabaseManager::RecordPtr> stored;
        a.m_database->getRecords(m_groupA, Names::Photos_S, stored);
        for (auto const& record : stored)
            a.m_database->deleteRecord(m_groupA, a.m_database->getTableId(m_groupA, Names::Photos_S), record->key);
        int pin = 0;
        for (std::string const& text : c.texts) {
            database::Record record("0c0c0c0" + std::to_string(pin++), text);
            ASSERT_TRUE(a.m_sender->processRecordForGroup(m_groupA, Names::Photos_S, record, sync::RecordOperation::Add,
                                                          false));
        }
        EXPECT_EQ(c.expected, tuq::core::PictureManagerTestPeer(*a.m_pictures).extractMaxResolution(m_groupA))
            << c.texts.size();
    }
    EXPECT_EQ("720x1280,640", core::PictureManager::makeResolutionString(1280, 720));
}

TEST_F(PictureManagerTest, AGroupKeepsEightyPictures) {
    joinedGroup();
    auto group = a.m_database->getGroup(m_groupA);
    std::string const source = picture(a, "small.jpg", 64, 48);
    std::vector<std::uint64_t> shared;
    for (int i = 0; i < core::PictureManager::st_maxPictures; ++i) {
        auto made = a.m_pictures->sharePicture(source, boost::none, "p" + std::to_string(i), group.get(), boost::none);
        ASSERT_TRUE(made) << i;
        shared.push_back(made->timestamp);
    }
    database::SharedDatabase::KeyTimes keys;
    ASSERT_TRUE(a.m_database->listAllPictureTimestamps(m_groupA, keys));
    EXPECT_EQ(80u, keys.size()) << "the 80th share deletes nothing";
    a.m_ui.clear();
    auto const next = a.m_pictures->sharePicture(source, boost::none, "p80", group.get(), boost::none);
    ASSERT_TRUE(next);
    keys.clear();
    ASSERT_TRUE(a.m_database->listAllPictureTimestamps(m_groupA, keys));
    EXPECT_EQ(80u, keys.size());
    EXPECT_FALSE(a.record(m_groupA, Names::Photos_P, std::to_string(shared[0])));
    EXPECT_TRUE(a.record(m_groupA, Names::Photos_P, std::to_string(shared[1])));
    EXPECT_EQ("[{\"uri\":\"" + data::GroupPicture::makeUri(m_groupA, shared[0]) + "\"}]",
              elementsOf(a.m_ui, "listRemove", "groupPicture"));
    // The deletion went to B as well.
    settle();
    EXPECT_FALSE(b.record(m_groupB, Names::Photos_P, std::to_string(shared[0])));
    EXPECT_TRUE(b.record(m_groupB, Names::Photos_P, std::to_string(next->timestamp)));
}

// ---- The persisted queue ----

class PersistedPictureTransfersTest : public PictureManagerTest {
protected:
    std::string serverId() { return a.m_database->getGroup(m_groupA)->getServerGroupId(); }
    void withoutServerId() {
        ASSERT_TRUE(a.m_database->deleteRecord(m_groupA, a.m_database->getTableId(m_groupA, Names::Server),
                                               database::ServerTableRecordKey::SrvGrpId));
        ASSERT_EQ("", serverId());
    }
    void withServerId(std::string const& id) {
        database::Record record(database::ServerTableRecordKey::SrvGrpId, id);
        ASSERT_TRUE(
            a.m_sender->processRecordForGroup(m_groupA, Names::Server, record, sync::RecordOperation::Add, false));
    }
};

TEST_F(PersistedPictureTransfersTest, AFailingDownloadIsStartedSixTimesThenDropped) {
    joinedGroup();
    withoutServerId();
    withServerId("srv9");
    RecordingTransfers& queue = transfers(a);
    EXPECT_EQ("InProgress", queue.downloadGroupPicture(m_groupA, 1234, a.m_dir.file("d.jpg"), "f1"));
    std::vector<std::uint32_t> counters;
    for (int round = 0; round < 10 && !rows(a).empty(); ++round) {
        auto const current = rows(a);
        ASSERT_EQ(1u, current.size());
        EXPECT_EQ(UnsentMessage::State_Sent, current[0]->state);
        EXPECT_EQ(std::string("srv9"), current[0]->groupServerId.value_or(""));
        counters.push_back(current[0]->sendRetryCounter);
        queue.groupPictureCloudCallCompleted(current[0]->id, RequestType::Download, 500, "");
        if (rows(a).empty()) break;
        EXPECT_EQ(UnsentMessage::State_RemoteFail, rows(a)[0]->state);
        a.m_now += 120000 * 7;
        queue.resumeSending(true);
    }
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}), counters);
    EXPECT_TRUE(rows(a).empty());
    EXPECT_EQ(0u, queue.requestCount());
    EXPECT_EQ(6, std::count_if(queue.log.begin(), queue.log.end(),
                               [](std::string const& line) { return line.rfind("token srv9", 0) == 0; }));
}

TEST_F(PersistedPictureTransfersTest, PermanentErrorsEndTheTransferAtOnce) {
    joinedGroup();
    RecordingTransfers& queue = transfers(a);
    for (unsigned code : {400u, 404u, 412u}) {
        queue.downloadGroupPicture(m_groupA, 1000 + code, a.m_dir.file("d.jpg"), "f1");
        ASSERT_EQ(1u, rows(a).size());
        queue.groupPictureCloudCallCompleted(rows(a)[0]->id, RequestType::Download, code, "");
        EXPECT_TRUE(rows(a).empty()) << code;
        a.m_now += 10000000;
        queue.resumeSending(true);
        EXPECT_TRUE(rows(a).empty()) << code;
    }
    EXPECT_EQ(0u, queue.requestCount());
}

TEST_F(PersistedPictureTransfersTest, StoredTransfersSurviveARestartAndWaitForTheServerId) {
    joinedGroup();
    withoutServerId();
    // No server id yet: stored as a local failure without one.
    RecordingTransfers* queue = &transfers(a);
    EXPECT_EQ("FailedServerOrTransmissionError",
              queue->downloadGroupPicture(m_groupA, 2000, a.m_dir.file("d|2\\.jpg"), "f|2"));
    auto stored = rows(a);
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(UnsentMessage::State_LocalFail, stored[0]->state);
    EXPECT_FALSE(stored[0]->groupServerId);
    a.m_now += 120001;
    queue->resumeSending(false);
    EXPECT_EQ(UnsentMessage::State_Retry, rows(a)[0]->state) << "deferred until the group has a server id";
    withServerId("srv9");
    queue->resumeSending(false);
    stored = rows(a);
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(UnsentMessage::State_Sent, stored[0]->state);
    EXPECT_EQ(std::string("srv9"), stored[0]->groupServerId.value_or(""));
    EXPECT_EQ(1u, stored[0]->sendRetryCounter);
    unsigned const firstId = stored[0]->id;
    auto const* request = queue->getRequest(firstId);
    ASSERT_TRUE(request);
    EXPECT_EQ(a.m_dir.file("d|2\\.jpg"), request->path);
    EXPECT_EQ(std::string("f|2"), request->fileId.value_or(""));

    // A restart: the "Sent" row stays until it is older than the sent time-out, then starts under a new id.
    equip(a);
    queue = &transfers(a);
    queue->resumeSending(true);
    EXPECT_EQ(UnsentMessage::State_Sent, rows(a)[0]->state);
    EXPECT_EQ(firstId, rows(a)[0]->id);
    EXPECT_EQ(0u, queue->requestCount());
    a.m_now += 900001;
    queue->resumeSending(true);
    stored = rows(a);
    ASSERT_EQ(1u, stored.size());
    EXPECT_NE(firstId, stored[0]->id);
    EXPECT_EQ(2u, stored[0]->sendRetryCounter);
    EXPECT_EQ(1u, queue->requestCount());
    // The restarted download ends well: its row goes.
    queue->downloadSucceeded(stored[0]->id, m_groupA, 2000);
    EXPECT_TRUE(rows(a).empty());
}

TEST_F(PersistedPictureTransfersTest, PayloadFieldsKeepTheirSeparators) {
    using Payload = PersistedPictureTransferManager::Payload;
    for (Payload const& fields : {Payload{"/a/b.jpg", "12", "", "s1"}, Payload{"a|b", "1", "x\\|y", ""},
                                  Payload{"\\", "", "|", "\\\\|"}, Payload{"", "", "", ""}}) {
        Payload back;
        ASSERT_TRUE(
            PersistedPictureTransferManager::splitPayload(PersistedPictureTransferManager::makePayload(fields), back));
        EXPECT_EQ(fields, back);
    }
    Payload ignored;
    for (char const* bad : {"a|b|c", "a|b|c|d|e", ""})
        EXPECT_FALSE(PersistedPictureTransferManager::splitPayload(bad, ignored)) << bad;
}

}  // namespace
}  // namespace tuq::test
