// Picture transfers: the transition table of a request's states over a recording cloud (answers
// given later or before the call returns), the manager's error handling over a real groups
// database, and one whole upload whose group token comes from the proxy peer and whose cloud is the
// HTTPS stand-in.
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/orv_im/SharedGroupAccessRequest.h"
#include "protocol/orv_im/SharedGroupAccessResponse.h"
#include "runtime/http/Curl.h"
#include "runtime/http/Multi.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/Clock.h"
#include "runtime/json/parser/Value.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "testing/ProxyPeer.h"
#include "testing/TestCa.h"
#include "testing/webservices/WebServices.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/PictureTransferManager.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/image/state/StateBase.h"
#include "wmgroups/main/ProxyRoad.h"
#include "wmgroups/proxy/MessageSender.h"
#include "wmgroups/proxy/ProxyCallbacks.h"
#include "wmgroups/tests/GroupsDbFixture.h"
#include "wmgroups/tests/IgnoringProxyCallbacks.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/utils/MccInfo.h"
#include "wmgroups/veridia/CloudRequests.h"
#include "wmgroups/veridia/Connection.h"
#include "wmgroups/veridia/ImageHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem/operations.hpp>
#include <boost/optional/optional_io.hpp>
#include <deque>
#include <fstream>
#include <functional>
#include <map>

namespace tuq::test {
namespace {

using core::PictureTransferManager;
using image::RequestBase;
using veridia::RequestType;

class ScriptedMcc : public utils::MccInfo {
public:
    Status refresh() override {
        if (answers.empty()) return Unchanged;
        Status const next = answers.front();
        answers.pop_front();
        return next;
    }
    std::deque<Status> answers;
};

class RecordingPeers : public core::PictureTransferPeers {
public:
    std::string getServerGroupId(std::uint32_t groupId) override {
        return serverIds.count(groupId) ? serverIds[groupId] : std::string();
    }
    bool compressGroupPictureSucceeded(Upload const& upload, std::string const&, std::string const& recordPicture,
                                       std::string const&) override {
        calls.push_back("stored " + std::to_string(upload.timestamp) + " " +
                        (boost::filesystem::exists(recordPicture) ? "with record picture" : "without"));
        return storeResult;
    }
    void uploadSucceeded(std::uint32_t groupId, std::uint64_t timestamp, std::string const& fileId) override {
        calls.push_back("uploaded " + std::to_string(groupId) + " " + std::to_string(timestamp) + " " + fileId);
    }
    void downloadSucceeded(std::uint32_t groupId, std::uint64_t timestamp) override {
        calls.push_back("downloaded " + std::to_string(groupId) + " " + std::to_string(timestamp));
    }
    bool deleteRecordForGroup(std::uint32_t groupId, std::string const& table,
                              database::Record const& record) override {
        calls.push_back("delete " + std::to_string(groupId) + " " + table + " " + record.key);
        return true;
    }
    std::map<std::uint32_t, std::string> serverIds{{5, "srv5"}, {6, "srv6"}};
    std::vector<std::string> calls;
    bool storeResult = true;
};

// The picture cloud's requests as text; an answer may be given before the call returns.
class RecordingCloud : public veridia::CloudRequests {
public:
    struct Call {
        RequestType kind;
        unsigned id;
    };
    void getMccUrl(std::string const& url, unsigned id) override { record(RequestType::GetMccUrl, id, "mcc " + url); }
    void getAuthToken(std::string const& base, std::string const& auth, unsigned id) override {
        record(RequestType::GetAuthToken, id, "authToken " + base + " " + auth);
    }
    void registerPin(std::string const& base, std::string const& auth, std::string const& pin, unsigned id) override {
        record(RequestType::RegisterPin, id, "registerPin " + base + " " + auth + " " + pin);
    }
    void requestDownload(std::string const& base, std::string const& auth, std::string const& pin,
                         std::string const& fileId, std::string const& path, unsigned id) override {
        record(RequestType::Download, id, "download " + base + " " + auth + " " + pin + " " + fileId + " " + path);
    }
    void requestUpload(std::string const& base, std::string const& auth, std::string const& pin,
                       std::string const& path, unsigned id) override {
        record(RequestType::Upload, id, "upload " + base + " " + auth + " " + pin + " " + path);
    }
    void record(RequestType kind, unsigned id, std::string text) {
        log->push_back(std::move(text) + " #" + std::to_string(id));
        if (answerNow) answerNow({kind, id});
    }
    std::vector<std::string>* log = nullptr;
    std::function<void(Call)> answerNow;
};

class TestCore : public core::Core {
public:
    TestCore(std::unique_ptr<database::DatabaseManager>& database, core::ResponseManager& responses)
        : m_database(database), m_responses(responses) {}
    database::DatabaseManager& getDatabaseManager() override { return *m_database; }
    core::ResponseManager& getResponseManager() override { return m_responses; }
    veridia::Connection& getVeridiaConnection() override { return *connection; }
    proxy::MessageSender& getMessageSender() override { return *sender; }

    veridia::ImageHelper& getImageHelper() override { return images; }

    veridia::Connection* connection = nullptr;
    proxy::MessageSender* sender = nullptr;
    veridia::ImageHelper images{orv::os::Permissions(0640, UINT32_MAX, UINT32_MAX), veridia::ImageHelper::Limits()};

private:
    std::unique_ptr<database::DatabaseManager>& m_database;
    core::ResponseManager& m_responses;
};

// The manager with the cloud and the group-token request recorded.
class RecordingManager : public PictureTransferManager {
public:
    using PictureTransferManager::PictureTransferManager;
    veridia::CloudRequests& getConnection() override { return cloud; }
    void requestGroupToken(std::string const& groupServerId, unsigned id) override {
        log->push_back("groupToken " + groupServerId + " mcc=" + std::to_string(mcc->m_mcc) + " #" +
                       std::to_string(id));
    }
    RecordingCloud cloud;
    std::vector<std::string>* log = nullptr;
    ScriptedMcc* mcc = nullptr;
};

class PictureTransferTest : public GroupsDbFixture {
protected:
    PictureTransferTest() {
        open();
        m_profile.m_registrationId = 77;
        m_profile.m_encryptedRegistrationKey = "regkey";
        PictureTransferManager::Settings settings;
        settings.quartoUrl = "https://quarto.test/attrs";
        settings.pictureDir = m_dir.file("photos");
        m_manager = std::make_unique<RecordingManager>(m_core, m_profile, m_mcc, settings, m_peers, orv::io::Clock());
        m_manager->cloud.log = &m_log;
        m_manager->log = &m_log;
        m_manager->mcc = &m_mcc;
        m_mcc.m_mcc = 302;
    }

    // Every UI message as "kind status".
    std::vector<std::string> m_ui;
    core::ResponseManager m_responses{[this](std::string const& json, std::string const&) {
        auto const value = orv::json::parser::Value::parse(json);
        for (auto const& member : value.asObject()) {
            auto const& elements = member.value->asObject().get("elements").asArray();
            m_ui.push_back(member.key + " " + elements[0].asObject().get("statusUpdateType").asString());
        }
        return true;
    }};
    TestCore m_core{m_manager_db(), m_responses};
    std::unique_ptr<database::DatabaseManager>& m_manager_db() { return GroupsDbFixture::m_manager; }
    ScriptedMcc m_mcc;
    RecordingPeers m_peers;
    std::vector<std::string> m_log;
    std::unique_ptr<RecordingManager> m_manager;
};

std::string stateOf(PictureTransferManager const& manager, unsigned id) {
    auto const* request = manager.getRequest(id);
    return request ? request->state->name().substr(sizeof "TUQ::image::state::" - 1) : "gone";
}

// The transition table, one row per path: the events in order, then the requests issued, the
// other managers' calls, the request's state and status, and the UI's status messages.
TEST_F(PictureTransferTest, TransitionTable) {
    struct Event {
        enum What { Upload, Download, Token, Cloud, Retry };
        Event(What what_, unsigned id_, RequestType kind_ = RequestType::None, unsigned result_ = 200,
              std::string value_ = "", std::uint32_t httpCode_ = 0)
            : what(what_), id(id_), kind(kind_), result(result_), value(std::move(value_)), httpCode(httpCode_) {}
        What what;
        unsigned id;
        RequestType kind;
        unsigned result;
        std::string value;
        std::uint32_t httpCode;
    };
    using E = Event;
    using S = utils::MccInfo::Status;
    std::string const up = m_dir.file("photos/5/1000.jpg");
    std::string const down = m_dir.file("down.jpg");
    std::string const a = "https://cloud.test X-Veridia-Auth:grp 2a3b4c5d";
    struct Case {
        char const* name;
        std::vector<S> mcc;
        std::vector<Event> events;
        std::vector<std::string> requests;
        std::vector<std::string> peers;
        unsigned checkId;
        std::string state;
        std::string status;
        std::vector<std::string> ui;
    } const cases[] = {
        {"first upload",
         {},
         {{E::Upload, 1},
          {E::Token, 1, RequestType::None, 0, "grp"},
          {E::Cloud, 1, RequestType::RegisterPin},
          {E::Cloud, 1, RequestType::Upload, 200, "4711"}},
         {"groupToken srv5 mcc=302 #1", "registerPin " + a + " #1", "upload " + a + " " + up + " #1"},
         {"uploaded 5 1000 4711"},
         1,
         "gone",
         "",
         {"listAdd InProgress", "listChange Success"}},
        {"first upload, one cloud token per transfer",
         {},
         {{E::Upload, 1},
          {E::Token, 1, RequestType::None, 0, "grp", 2},
          {E::Cloud, 1, RequestType::RegisterPin},
          {E::Cloud, 1, RequestType::GetAuthToken, 200, "once"}},
         {"groupToken srv5 mcc=302 #1", "registerPin " + a + " #1",
          "authToken https://cloud.test X-Veridia-Auth:grp #1",
          "upload https://cloud.test X-Veridia-Auth:once 2a3b4c5d " + up + " #1"},
         {},
         1,
         "UploadState",
         "InProgress",
         {"listAdd InProgress"}},
        {"cached token",
         {},
         {{E::Upload, 1},
          {E::Token, 1, RequestType::None, 0, "grp"},
          {E::Cloud, 1, RequestType::RegisterPin},
          {E::Cloud, 1, RequestType::Upload, 200, "1"},
          {E::Upload, 2}},
         {"groupToken srv5 mcc=302 #1", "registerPin " + a + " #1", "upload " + a + " " + up + " #1",
          "upload " + a + " " + up + " #2"},
         {"uploaded 5 1000 1"},
         2,
         "UploadState",
         "InProgress",
         {"listAdd InProgress", "listChange Success", "listAdd InProgress"}},
        {"shared token: the second download goes on after the first",
         {},
         {{E::Download, 1},
          {E::Download, 2},
          {E::Token, 1, RequestType::None, 0, "grp"},
          {E::Cloud, 1, RequestType::RegisterPin},
          {E::Cloud, 1, RequestType::Download}},
         {"groupToken srv5 mcc=302 #1", "groupToken srv5 mcc=302 #2", "registerPin " + a + " #1",
          "download " + a + " 99 " + down + " #1", "download " + a + " 99 " + down + " #2"},
         {"downloaded 5 1000"},
         2,
         "DownloadState",
         "InProgress",
         {}},
        {"token answer after another request stored one: an upload goes on",
         {},
         {{E::Upload, 1},
          {E::Download, 2},
          {E::Token, 2, RequestType::None, 0, "grp"},
          {E::Token, 1, RequestType::None, 0, "late"}},
         {"groupToken srv5 mcc=302 #1", "groupToken srv5 mcc=302 #2", "registerPin " + a + " #2",
          "upload " + a + " " + up + " #1"},
         {},
         1,
         "UploadState",
         "InProgress",
         {"listAdd InProgress"}},
        {"country code looked up, a number",
         {S::NeedsLookup},
         {{E::Upload, 1}, {E::Cloud, 1, RequestType::LookupMcc, 200, "310"}},
         {"mcc https://quarto.test/attrs #1", "groupToken srv5 mcc=310 #1"},
         {},
         1,
         "TokenRequestState",
         "InProgress",
         {"listAdd InProgress"}},
        {"country code lookup failed: code 0",
         {S::NeedsLookup},
         {{E::Download, 1}, {E::Cloud, 1, RequestType::GetMccUrl, 500, ""}},
         {"mcc https://quarto.test/attrs #1", "groupToken srv5 mcc=0 #1"},
         {},
         1,
         "TokenRequestState",
         "InProgress",
         {}},
        {"country code changed: every token forgotten",
         {S::Unchanged, S::Changed},
         {{E::Upload, 1}, {E::Token, 1, RequestType::None, 0, "grp"}, {E::Upload, 2}},
         {"groupToken srv5 mcc=302 #1", "registerPin " + a + " #1", "groupToken srv5 mcc=302 #2"},
         {},
         2,
         "TokenRequestState",
         "InProgress",
         {"listAdd InProgress", "listAdd InProgress"}},
        {"403: token forgotten, the retry asks for a new one",
         {},
         {{E::Upload, 1},
          {E::Token, 1, RequestType::None, 0, "grp"},
          {E::Cloud, 1, RequestType::RegisterPin},
          {E::Cloud, 1, RequestType::Upload, 403},
          {E::Retry, 1}},
         {"groupToken srv5 mcc=302 #1", "registerPin " + a + " #1", "upload " + a + " " + up + " #1",
          "groupToken srv5 mcc=302 #1"},
         {},
         1,
         "TokenRequestState",
         "FailedServerOrTransmissionError",
         {"listAdd InProgress", "listChange FailedServerOrTransmissionError"}},
        {"500 keeps the state",
         {},
         {{E::Upload, 1},
          {E::Token, 1, RequestType::None, 0, "grp"},
          {E::Cloud, 1, RequestType::RegisterPin},
          {E::Cloud, 1, RequestType::Upload, 500}},
         {"groupToken srv5 mcc=302 #1", "registerPin " + a + " #1", "upload " + a + " " + up + " #1"},
         {},
         1,
         "UploadState",
         "FailedServerOrTransmissionError",
         {"listAdd InProgress", "listChange FailedServerOrTransmissionError"}},
        {"404 on a download deletes the picture's cloud record for every member",
         {},
         {{E::Download, 1},
          {E::Token, 1, RequestType::None, 0, "grp"},
          {E::Cloud, 1, RequestType::RegisterPin},
          {E::Cloud, 1, RequestType::Download, 404}},
         {"groupToken srv5 mcc=302 #1", "registerPin " + a + " #1", "download " + a + " 99 " + down + " #1"},
         {"delete 5 PHOTOS:O 1000"},
         1,
         "DownloadState",
         "FailedServerOrTransmissionError",
         {}},
        {"400 and a local failure keep it",
         {},
         {{E::Download, 1},
          {E::Token, 1, RequestType::None, 0, "grp"},
          {E::Cloud, 1, RequestType::RegisterPin},
          {E::Cloud, 1, RequestType::Download, 400},
          {E::Cloud, 1, RequestType::Download, 1}},
         {"groupToken srv5 mcc=302 #1", "registerPin " + a + " #1", "download " + a + " 99 " + down + " #1"},
         {},
         1,
         "DownloadState",
         "FailedServerOrTransmissionError",
         {}},
        {"answers that do not fit the state are ignored; a token answer with an error result waits",
         {},
         {{E::Upload, 1}, {E::Cloud, 1, RequestType::RegisterPin}, {E::Token, 1, RequestType::None, 3, "grp"}},
         {"groupToken srv5 mcc=302 #1"},
         {},
         1,
         "TokenRequestState",
         "InProgress",
         {"listAdd InProgress"}},
    };
    auto const group = db().createGroup("G", "", 0, {{"PHOTOS:O", database::Record("1000", "99")}});
    ASSERT_TRUE(group);
    m_peers.serverIds = {{group->id, "srv5"}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        PictureTransferManager::Settings settings;
        settings.quartoUrl = "https://quarto.test/attrs";
        settings.pictureDir = m_dir.file("photos");
        m_manager = std::make_unique<RecordingManager>(m_core, m_profile, m_mcc, settings, m_peers, orv::io::Clock());
        m_manager->cloud.log = &m_log;
        m_manager->log = &m_log;
        m_manager->mcc = &m_mcc;
        m_mcc.m_mcc = 302;
        m_mcc.answers.assign(c.mcc.begin(), c.mcc.end());
        m_log.clear();
        m_peers.calls.clear();
        m_ui.clear();
        std::string const upload = m_dir.file("photos/" + std::to_string(group->id) + "/1000.jpg");
        for (Event const& e : c.events) {
            switch (e.what) {
            case E::Upload:
                m_manager->startUploadRequest(
                    e.id, std::make_unique<image::PictureTransferRequest>(group->id, 1000, upload, "srv5", boost::none,
                                                                          std::string("share") + std::to_string(e.id)));
                break;
            case E::Download:
                EXPECT_EQ("InProgress", m_manager->downloadGroupPicture(group->id, 1000, down, "99", e.id));
                break;
            case E::Token: m_manager->handleGroupTokenAdded(e.result, e.id, e.value, "cloud.test", e.httpCode); break;
            case E::Cloud: m_manager->groupPictureCloudCallCompleted(e.id, e.kind, e.result, e.value); break;
            case E::Retry: m_manager->tryToTransferGroupPicture(e.id); break;
            }
        }
        std::vector<std::string> requests;
        for (auto const& line : c.requests) {
            std::string text = line;
            // The group's directory carries its real id.
            auto const at = text.find(up);
            if (at != std::string::npos) text.replace(at, up.size(), upload);
            requests.push_back(text);
        }
        std::vector<std::string> peers;
        for (auto const& line : c.peers) {
            std::string text = line;
            auto const at = text.find(" 5 ");
            if (at != std::string::npos) text.replace(at, 3, " " + std::to_string(group->id) + " ");
            peers.push_back(text);
        }
        EXPECT_EQ(requests, m_log);
        EXPECT_EQ(peers, m_peers.calls);
        EXPECT_EQ(c.state, stateOf(*m_manager, c.checkId));
        if (auto const* request = m_manager->getRequest(c.checkId)) {
            EXPECT_EQ(c.status, request->status);
        }
        EXPECT_EQ(c.ui, m_ui);
    }
}

// The cloud answers inside the call: a 400 finds the request already in the state that issued the
// call, and a success deletes the request inside its own handler, also while the stored token is
// handed to the other downloads of the group.
TEST_F(PictureTransferTest, AnswersBeforeTheCallReturns) {
    m_peers.serverIds = {{5, "srv5"}, {6, "srv6"}};
    m_manager->addGroupToken(5, "X-Veridia-Auth:grp", "https://cloud.test", 0);
    LogCapture log;
    m_manager->cloud.answerNow = [this](RecordingCloud::Call call) {
        m_manager->groupPictureCloudCallCompleted(call.id, call.kind, 400, "");
    };
    m_manager->startUploadRequest(1, std::make_unique<image::PictureTransferRequest>(
                                         5, 1000, m_dir.file("p.jpg"), "srv5", boost::none, std::string("s1")));
    EXPECT_EQ("UploadState", stateOf(*m_manager, 1));
    EXPECT_EQ(RequestBase::Status::FAILEDTRANSFER, m_manager->getRequest(1)->status);
    EXPECT_FALSE(log.contains("Invalid state"));

    m_manager->cloud.answerNow = [this](RecordingCloud::Call call) {
        m_manager->groupPictureCloudCallCompleted(call.id, call.kind, 200, "42");
    };
    m_manager->tryToTransferGroupPicture(1);
    EXPECT_EQ("gone", stateOf(*m_manager, 1));

    // Two downloads waiting for the token; the first's success hands it to the second, which
    // succeeds and leaves the table while the first is still finishing.
    m_manager->cloud.answerNow = nullptr;
    m_manager->downloadGroupPicture(6, 7, m_dir.file("a.jpg"), "8", 10);
    m_manager->downloadGroupPicture(6, 9, m_dir.file("b.jpg"), "8", 11);
    EXPECT_EQ("TokenRequestState", stateOf(*m_manager, 10));
    EXPECT_EQ("TokenRequestState", stateOf(*m_manager, 11));
    m_manager->cloud.answerNow = [this](RecordingCloud::Call call) {
        m_manager->groupPictureCloudCallCompleted(call.id, call.kind, 200, "");
    };
    m_manager->handleGroupTokenAdded(0, 10, "grp6", "cloud6.test", 0);
    EXPECT_EQ(0u, m_manager->requestCount());
    EXPECT_EQ((std::vector<std::string>{"uploaded 5 1000 42", "downloaded 6 7", "downloaded 6 9"}), m_peers.calls);
}

// Sharing a picture: the three files from a JPEG made here, the record picture handed to the picture
// manager and removed afterwards, the upload started; a source that is no picture leaves no file,
// and a share that fails gives back the UI's thumbnail.
TEST_F(PictureTransferTest, UploadCompressesThePictureFilesOrLeavesNone) {
    std::string const source = m_dir.file("source.jpg");
    pav::testing::writeBytes(source,
                             pav::testing::encodePicture(pav::testing::makePicture(1600, 1200, true), "jpeg", 90));
    std::string const bigThumbnail = m_dir.file("ui-thumb.jpg");
    pav::testing::writeBytes(bigThumbnail,
                             pav::testing::encodePicture(pav::testing::makePicture(1200, 1200, true), "jpeg", 100));
    ASSERT_GT(boost::filesystem::file_size(bigThumbnail), 32768u);
    std::string fullSize, tiny;
    ASSERT_TRUE(m_manager->getPicturePaths(5, 1000, fullSize, tiny));
    EXPECT_EQ(m_dir.file("photos/5/1000.jpg"), fullSize);
    EXPECT_EQ(m_dir.file("photos/5/1000-thumb.jpg"), tiny);
    core::PictureTransferPeers::Upload upload;
    upload.groupId = 5;
    upload.timestamp = 1000;
    upload.shareStatusId = std::string("s1");
    std::string status;
    EXPECT_TRUE(m_manager->uploadGroupPicture(upload, source, bigThumbnail, tiny, fullSize, 120, 1, status));
    EXPECT_EQ("InProgress", status);
    EXPECT_EQ(std::vector<std::string>{"stored 1000 with record picture"}, m_peers.calls);
    EXPECT_TRUE(boost::filesystem::exists(bigThumbnail)) << "too large: made again from the source";
    EXPECT_TRUE(boost::filesystem::exists(fullSize));
    EXPECT_TRUE(boost::filesystem::exists(tiny));
    EXPECT_LE(boost::filesystem::file_size(fullSize), 204800u);
    EXPECT_FALSE(boost::filesystem::exists(m_dir.file("photos/5/1000-thumb-tmp.jpg")));
    EXPECT_EQ(std::vector<std::string>{"listAdd InProgress"}, m_ui);
    EXPECT_EQ("TokenRequestState", stateOf(*m_manager, 1));

    // Not a picture: nothing stored, no file left, the UI told.
    m_peers.calls.clear();
    m_ui.clear();
    std::string const broken = m_dir.file("broken.jpg");
    pav::testing::writeBytes(broken, "not a picture at all");
    ASSERT_TRUE(m_manager->getPicturePaths(5, 2000, fullSize, tiny));
    EXPECT_FALSE(m_manager->uploadGroupPicture(upload, broken, boost::none, tiny, fullSize, 120, 2, status));
    EXPECT_EQ("FailedResizeUnsuccessful", status);
    EXPECT_TRUE(m_peers.calls.empty());
    EXPECT_EQ(std::vector<std::string>{"listAdd FailedResizeUnsuccessful"}, m_ui);
    std::vector<std::string> left;
    for (auto const& entry : boost::filesystem::directory_iterator(m_dir.file("photos/5")))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ((std::vector<std::string>{"1000-thumb.jpg", "1000.jpg"}), left);
    EXPECT_EQ("gone", stateOf(*m_manager, 2));

    // The picture manager storing nothing fails the share the same way.
    m_peers.storeResult = false;
    m_ui.clear();
    ASSERT_TRUE(m_manager->getPicturePaths(5, 3000, fullSize, tiny));
    EXPECT_FALSE(m_manager->uploadGroupPicture(upload, source, boost::none, tiny, fullSize, 120, 3, status));
    EXPECT_EQ("FailedResizeUnsuccessful", status);
    EXPECT_FALSE(boost::filesystem::exists(m_dir.file("photos/5/3000-thumb-tmp.jpg")));
    EXPECT_EQ(std::vector<std::string>{"listAdd FailedResizeUnsuccessful"}, m_ui);

    // Not stored, a thumbnail the UI made goes back where it was: the UI shows it, and shares again.
    std::string const uiThumbnail = m_dir.file("kept.jpg");
    std::string const made = pav::testing::encodePicture(pav::testing::makePicture(100, 80), "jpeg", 50);
    pav::testing::writeBytes(uiThumbnail, made);
    ASSERT_TRUE(m_manager->getPicturePaths(5, 3500, fullSize, tiny));
    EXPECT_FALSE(m_manager->uploadGroupPicture(upload, source, uiThumbnail, tiny, fullSize, 120, 5, status));
    EXPECT_EQ(made, pav::testing::readBytes(uiThumbnail));
    EXPECT_FALSE(boost::filesystem::exists(m_dir.file("photos/5/3500-thumb-tmp.jpg")));

    // A small thumbnail from the UI is taken as the record picture.
    m_peers.storeResult = true;
    m_peers.calls.clear();
    std::string const smallThumbnail = m_dir.file("small.jpg");
    pav::testing::writeBytes(smallThumbnail,
                             pav::testing::encodePicture(pav::testing::makePicture(100, 80), "jpeg", 50));
    upload.timestamp = 4000;
    ASSERT_TRUE(m_manager->getPicturePaths(5, 4000, fullSize, tiny));
    EXPECT_TRUE(m_manager->uploadGroupPicture(upload, source, smallThumbnail, tiny, fullSize, 120, 4, status));
    EXPECT_EQ(std::vector<std::string>{"stored 4000 with record picture"}, m_peers.calls);
    EXPECT_FALSE(boost::filesystem::exists(smallThumbnail));
}

// A whole upload: the group token comes from the vazozizur server through the proxy peer (one cloud
// token per transfer), the cloud is the HTTPS stand-in.
class TokenCallbacks : public IgnoringProxyCallbacks {
public:
    void onSharedGroupAccessResponse(std::uint32_t result, std::uint32_t id, std::string const& auth,
                                     std::string const& url, std::uint32_t httpCode) override {
        manager->handleGroupTokenAdded(result, id, auth, url, httpCode);
    }
    PictureTransferManager* manager = nullptr;
};

TEST_F(PictureTransferTest, UploadWithTheGroupTokenFromTheServerAndTheCloudStandIn) {
    static pav::testing::TestCa ca;
    pav::testing::WebServices cloud(ca.certificate(), ca.key());
    auto route = [&](std::string const& path, std::string const& body) {
        pav::testing::WebServices::Route r;
        r.method = "POST";
        r.path = path;
        r.status = 200;
        r.body = body;
        cloud.route(r);
    };
    route("/arbor/FlashSetAttribute", "<ok/>");
    route("/arbor/FlashGetAuthzToken", "<r><authHeader value=\"pertransfer42\"/></r>");
    route("/arbor/FlashPutFile", "<file fileId=\"8080\"/>");

    pav::testing::ZeldProcess zeld;
    orv::io::AsyncLoop loop;
    std::string const path = m_dir.file("pps-proxy");
    std::string const proxyPath = "/pps/services/wmgroups/private/proxy";
    pav::testing::ProxyPeer peer(loop, proxyPath);
    std::vector<std::uint32_t> asked;
    peer.m_outbound = [&](pav::testing::ProxyPeer::Received const& received) {
        char const* position = received.payload.data();
        orv::orv_im::SharedGroupAccessRequest request(position, position + received.payload.size());
        EXPECT_EQ("srv5", request.groupId());
        EXPECT_EQ(302u, request.mcc());
        EXPECT_EQ(77, request.registrationId());
        asked.push_back(request.requestId());
        return std::string("MessageOutstanding");
    };
    TokenCallbacks callbacks;
    main::ProxyRoad::Settings roadSettings;
    roadSettings.path = proxyPath;
    main::ProxyRoad road(loop, roadSettings, db(), callbacks, orv::io::Clock());

    orv::http::Curl curl;
    orv::http::Multi multi(curl, loop, orv::http::Multi::Options());
    veridia::Connection::Settings cloudSettings;
    cloudSettings.caPath = ca.caDir();
    veridia::Connection connection(multi, orv::os::Permissions(0640, -1, -1), cloudSettings);
    m_core.connection = &connection;
    m_core.sender = &road.sender();
    PictureTransferManager::Settings settings;
    settings.pictureDir = m_dir.file("photos");
    PictureTransferManager manager(m_core, m_profile, m_mcc, settings, m_peers, orv::io::Clock());
    callbacks.manager = &manager;
    connection.setCompletion([&](unsigned id, RequestType kind, unsigned result, std::string const& value) {
        manager.groupPictureCloudCallCompleted(id, kind, result, value);
    });
    std::string const picture = m_dir.file("up.jpg");
    std::ofstream(picture) << "jpeg bytes";

    LogCapture log;
    pav::testing::Script script;
    script.step("connect", [&] { road.connect(); })
        .pause(100)
        .step(
            "ask for the token",
            [&] {
                manager.startUploadRequest(3000000000u, std::make_unique<image::PictureTransferRequest>(
                                                            5, 1000, picture, "srv5", boost::none, boost::none));
            },
            [&] { return !asked.empty(); })
        .step(
            "the server's answer",
            [&] {
                std::string payload;
                orv::orv_im::SharedGroupAccessResponse(0, asked[0], cloud.url("").substr(sizeof "https://" - 1),
                                                       std::string("group-token"), 2u)
                    .serialize(payload);
                peer.inbound("ORV_IM", nullptr, payload);
            },
            [&] { return manager.requestCount() == 0; });
    ASSERT_EQ("", script.run(loop, 20000)) << stateOf(manager, 3000000000u) << [] {
        std::string all;
        for (auto const& line : LogCapture::lines())
            if (line.find("orv::db") == std::string::npos) all += line + "\n";
        return all;
    }();
    EXPECT_EQ(std::vector<std::uint32_t>{3000000000u}, asked);
    EXPECT_EQ(std::vector<std::string>{"uploaded 5 1000 8080"}, m_peers.calls);
    auto const journal = cloud.journal();
    ASSERT_EQ(3u, journal.size());
    EXPECT_EQ("/arbor/FlashSetAttribute", journal[0].path);
    EXPECT_EQ(boost::optional<std::string>("group-token"), journal[0].header("X-Veridia-Auth"));
    EXPECT_EQ("/arbor/FlashGetAuthzToken", journal[1].path);
    EXPECT_EQ(boost::optional<std::string>("group-token"), journal[1].header("X-Veridia-Auth"));
    EXPECT_EQ("/arbor/FlashPutFile", journal[2].path);
    EXPECT_EQ(boost::optional<std::string>("pertransfer42"), journal[2].header("X-Veridia-Auth"));
    EXPECT_EQ("jpeg bytes", journal[2].body);
    EXPECT_FALSE(log.contains("group-token"));
    EXPECT_FALSE(log.contains("pertransfer42"));
}

}  // namespace
}  // namespace tuq::test
