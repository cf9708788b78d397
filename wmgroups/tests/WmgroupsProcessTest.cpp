// The wmgroups program as a real process over a private zeld: options, start-up settings, the
// transport service records and shutdown on SIGTERM. The service-record retries run on a scripted
// timer.
#include "platform/pps/client.h"
#include "platform/zeld/tests/RawPeer.h"
#include "runtime/db/Sqlite3.h"
#include "runtime/io/Clock.h"
#include "testing/Pictures.h"
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/main/ServiceBook.h"
#include "wmgroups/main/Setup.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/utils/exceptions.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem/operations.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tuq::main {
namespace {

using pav::testing::readWhole;
using pav::testing::writeWhole;
using pav::testing::phone::Json;
using pav::testing::phone::Phone;
using pav::testing::phone::request;
using pav::testing::phone::Service;

// The object's text once it holds the attribute; zeld takes the writer's frame in its own time.
std::string readObject(std::string const& path, std::string const& attribute) {
    std::string text;
    for (int attempt = 0; attempt < 500 && text.find(attribute) == std::string::npos; ++attempt) {
        if (attempt) ::usleep(2000);
        int fd = zel::pps::open(path.c_str(), O_RDONLY);
        if (fd < 0) continue;
        char buffer[1024];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        text.assign(buffer, n > 0 ? std::size_t(n) : 0);
    }
    return text;
}

TEST(WmgroupsProcessTest, HelpEndsWithStatusOne) {
    Phone phone;
    EXPECT_EQ(phone.run(Service::Groups, {"-h"}), 1);
}

TEST(WmgroupsProcessTest, StartupChecksEndTheProgramWithTheirMessage) {
    struct Case {
        std::string config;
        std::string manifest;
        std::vector<std::string> lines;
    } const cases[] = {
        {"data.dir=data\n",
         "Package-Version: 1.2.3.4\n",
         {"\"data\" is not absolute", "Uncaught exception: Failed to normalize data.dir"}},
        {"pps.private.dir=pps\n",
         "Package-Version: 1.2.3.4\n",
         {"Uncaught exception: Failed to normalize private.pps.dir"}},
        {"",
         "Manifest-Version: 1.0\nPackage-Version: 1.2.3\n",
         {"Uncaught exception: failed to parse Package-Version: "
          "^Package-Version:\\s*([0-9]{1,5}.[0-9]{1,5}.[0-9]{1,5}.[0-9]{1,5})\\s*$"}},
        {"core.manifest.path=$HOME/none.MF\n",
         "",
         {"Uncaught exception: failed to read Package-Version from ", "/none.MF: No such file or directory"}},
    };
    for (auto const& c : cases) {
        Phone phone;
        phone.config(Service::Groups, c.config);
        phone.manifest(c.manifest);
        EXPECT_EQ(phone.run(Service::Groups, {}), 127) << c.config;
        for (auto const& line : c.lines) EXPECT_NE(phone.log(Service::Groups).find(line), std::string::npos) << line;
    }
}

TEST(WmgroupsProcessTest, RunsWithItsDatabaseAndServiceRecordsAndStopsOnSigterm) {
    Phone phone;
    boost::filesystem::create_directories(phone.home() + "/sub");
    boost::filesystem::create_directories(phone.home() + "/data");
    phone.config(Service::Groups, "data.dir=$HOME/./sub/../data\nqmt.service_book.guid=G1\nqmt.service_book.guid=G2\n");
    phone.manifest("Manifest-Version: 1.0\r\nPackage-Version: 1.2.3.4 \r\nCreated-By: x\r\n");
    std::string records;
    int const status = phone.runAndStop(Service::Groups, {"--logThreshold=7"}, [&] {
        for (auto const* name : {"TUQK.G1", "TUQK.G2", "TUQD.G1", "TUQD.G2"})
            records += readObject(std::string("/pps/services/wmio/sb/srs/") + name, "suid");
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(records,
              "@TUQK.G1\ncid::TUQK\ncm:n:2\nem:n:2\nsuid::G1\n@TUQK.G2\ncid::TUQK\ncm:n:2\nem:n:2\nsuid::G2\n"
              "@TUQD.G1\ncid::TUQD\ncm:n:2\nem:n:2\nsuid::G1\n@TUQD.G2\ncid::TUQD\ncm:n:2\nem:n:2\nsuid::G2\n");
    std::string const log = phone.log(Service::Groups);
    EXPECT_NE(log.find("Setup: database = \"" + phone.home() + "/sub/../data/wmgroups.db\""), std::string::npos);
    EXPECT_NE(log.find("Setup: package version = 1.2.3.4"), std::string::npos);
    EXPECT_TRUE(boost::filesystem::exists(phone.home() + "/data/wmgroups.db"));
    std::size_t const stopped = log.find("Main loop stopped cleanly");
    ASSERT_NE(stopped, std::string::npos);
    EXPECT_NE(log.find("TUQ::main::Main: Destroyed", stopped), std::string::npos);
    EXPECT_NE(log.find("with status=0"), std::string::npos);
}

// The "dat" value of a reply frame.
std::string replyJson(std::string const& frame) {
    std::string const marker = "dat:json:";
    std::size_t const at = frame.find(marker);
    if (at == std::string::npos || frame.find("msg::tuq-pps\n") == std::string::npos) return std::string();
    std::size_t const end = frame.find('\n', at);
    return frame.substr(at + marker.size(), end == std::string::npos ? std::string::npos : end - at - marker.size());
}

// A debug command with its arguments.
std::string command(std::string_view name, std::initializer_list<Json> arguments) {
    return Json::object({{name, Json::array(arguments)}}).text();
}

// Python's json as the oracle of every reply.
bool pythonParses(std::string const& json, std::string const& folder) {
    std::string const file = folder + "/reply.json";
    writeWhole(file, json);
    std::string const command = "python3 -c 'import json,sys; json.load(open(sys.argv[1]))' '" + file + "'";
    return std::system(command.c_str()) == 0;
}

TEST(WmgroupsProcessTest, UiLinkAnswersTheAskerAndSurvivesMalformedRequests) {
    Phone phone;
    pav::testing::TempDir scratch;
    std::string const path = "/pps/services/wmgroups/tuq";
    phone.config(Service::Groups, "core.ignoreServiceReady=true\n");
    int const status = phone.runAndStop(Service::Groups, {}, [&] {
        pav::testing::RawPeer asker(path, O_RDWR), other(path, O_RDWR);
        ASSERT_TRUE(asker.ok());
        ASSERT_TRUE(other.ok());
        std::string const huge(40000, 'q');
        std::string const bad[] = {"not json",
                                   "[1,2]",
                                   "{}",
                                   "{\"requestListAll\":null}",
                                   "{\"requestListAll\":{\"type\":5}}",
                                   "{\"unknownName\":{}}",
                                   "{\"requestListElements\":{\"type\":\"groupContact\",\"elements\":7}}",
                                   request("requestListAll", {{"type", huge.substr(0, 20000)}}),
                                   "{\"" + huge.substr(0, 5000) + "\":{}}",
                                   "{\"groupChatMessage\":{\"message\":\"secret words\" oops}}"};
        for (int i = 0; i < 1000; ++i) {
            std::string const& text = bad[i % (sizeof bad / sizeof bad[0])];
            ASSERT_TRUE(asker.write("msg::tuq-pps\ndat:json:" + text + "\n")) << i;
        }
        ASSERT_TRUE(
            asker.write("msg::tuq-pps\ndat:json:{\"requestListAll\":{\"type\":\"groupContact\","
                        "\"id\":\"l1\",\"cookie\":\"c\"}}\n"));
        std::vector<std::string> replies;
        while (replies.size() < 2) {
            std::string const frame = asker.read();
            ASSERT_NE(frame, "<none>");
            ASSERT_NE(frame, "<end>");
            std::string const json = replyJson(frame);
            if (!json.empty()) replies.push_back(json);
        }
        EXPECT_EQ(replies[0], R"({"listAll":{"type":"groupContact","id":"l1"}})");
        EXPECT_EQ(replies[1], R"({"listChunk":{"type":"groupContact","id":"l1","elements":[],"last":true}})");
        for (auto const& reply : replies) EXPECT_TRUE(pythonParses(reply, scratch.path().string())) << reply;
        EXPECT_EQ(other.read(200), "<none>") << "listAll goes to the asker only";

        // Debug commands are off by default: the asker gets the error object.
        ASSERT_TRUE(asker.write("msg::tuq-nstd\ndat:json:{\"group-\\\"list\":[]}\n"));
        std::string reply;
        while (reply.empty()) {
            std::string const frame = asker.read();
            ASSERT_NE(frame, "<none>");
            reply = replyJson(frame);
        }
        EXPECT_EQ(reply, R"({"Error":"Unknown command group-\"list"})");
        EXPECT_TRUE(pythonParses(reply, scratch.path().string()));
    });
    std::string const log = phone.log(Service::Groups);
    EXPECT_EQ(status, 0) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    EXPECT_NE(log.find("TUQ::core::RequestManager::receive: Error parsing JSON message: "), std::string::npos);
    EXPECT_NE(log.find("TUQ::device::PpsServer: Error parsing JSON message: "), std::string::npos);
    EXPECT_NE(log.find("Received unsupported message: unknownName"), std::string::npos);
    // What the clients wrote stays out: a parse error says where and how long, a name is cut.
    EXPECT_NE(log.find("at position 46 of 52 bytes; size=52"), std::string::npos);
    EXPECT_EQ(log.find("secret"), std::string::npos);
    EXPECT_EQ(log.find(std::string(65, 'q')), std::string::npos);
}

// Debug commands switched on: each of the thirteen answers the asker only. The database holds one
// group made before the start; the managers that are not part of the service yet answer an error.
TEST(WmgroupsProcessTest, DebugCommandsAnswerTheAskerWhenSwitchedOn) {
    Phone phone;
    pav::testing::TempDir scratch;
    boost::filesystem::create_directories(phone.home() + "/photos");
    writeWhole(phone.home() + "/photos/p.jpg", "x");
    writeWhole(phone.home() + "/photos/real.jpg",
               pav::testing::encodePicture(pav::testing::makePicture(320, 240), "jpeg", 80));
    writeWhole(scratch.file("outside.jpg"), "x");
    phone.config(Service::Groups, "core.debugCommands=true\n");
    ASSERT_EQ(phone.runAndStop(Service::Groups, {}), 0);  // the service makes its database
    std::uint32_t groupId = 0;
    {
        orv::db::Sqlite3 library;
        core::Profile profile;
        profile.m_pin = "2a3b4c5d";
        database::DatabaseManager db(library, profile, phone.home() + "/wmgroups.db", false, orv::io::Clock(),
                                     orv::os::Permissions(0600, UINT32_MAX, UINT32_MAX));
        auto group = db.createGroup("Team", "about", 0, database::DatabaseManager::ownerRecords(profile.m_pin));
        ASSERT_TRUE(group);
        groupId = group->id;
    }
    phone.clearLog(Service::Groups);
    std::string const g = std::to_string(groupId);
    std::string const path = "/pps/services/wmgroups/tuq";
    struct Case {
        std::string command;
        std::string reply;  // a prefix when it ends in "*"
    } const cases[] = {
        {command("group-list", {}), R"({"group-list":{")" + g + R"(":{"name":"Team","groupUri":"tuqpim://group/)" + g +
                                        R"(","uniqueName":"Team~*)"},
        // The phone has no registration id yet, so the group manager refuses to make a group.
        {command("group-add", {"n", "d"}),
         R"({"group-add":{"exception":"Cannot add self to group while creating new group"}})"},
        {command("group-delete", {"99"}), R"({"group-delete":{"result":"bad GroupID"}})"},
        {command("member-list", {g}),
         R"({"member-list":{"2a3b4c5d":{"uri":"tuqpim://groupContact/2A3B4C5D","name":"2a3b4c5d"}}})"},
        {command("member-add", {"99", "1234abcd", "Pat"}), R"({"member-add":{"result":"bad GroupID"}})"},
        {command("conv-list", {g}), R"({"conv-list":{}})"},
        {command("conv-add", {"99", "c"}), R"({"conv-add":{"result":"bad GroupID"}})"},
        {command("conv-edit", {g, "c", "Forever"}), R"({"conv-edit":{"error":"conversation not found"}})"},
        {command("msg-list", {g, "c"}), R"({"msg-list":{"error":"conversation not found"}})"},
        {command("msg-add", {g, "c", "hi", ""}), R"({"msg-add":{"error":"conversation not found"}})"},
        {command("conv-add", {g, "c"}), R"({"conv-add":{"result":"success"}})"},
        {command("conv-list", {g}), R"({"conv-list":{"c":"tuqpim://conversation/)" + g + R"(-c"}})"},
        {command("conv-edit", {g, "c", "Forever"}), R"({"conv-edit":{"result":"success"}})"},
        {command("msg-add", {g, "c", "hi", ""}), R"({"msg-add":{"result":"success"}})"},
        {command("msg-list", {g, "c"}), R"({"msg-list":{"*)"},
        {command("tables", {g}), R"({"tables":{"names":[*)"},
        {command("table", {g, "~Admin"}), R"({"table":{"records":["Record(*)"},
        {command("share-pic", {g, scratch.file("outside.jpg"), "c"}),
         R"({"share-pic":{"exception":"path is not under the data directory"}})"},
        {command("share-pic", {g, phone.home() + "/photos/p.jpg", "c"}), R"({"share-pic":{"result":"failure"}})"},
        {command("share-pic", {g, phone.home() + "/photos/real.jpg", "c"}), R"({"share-pic":{"result":"success"}})"},
        {command("nope", {}), R"({"Error":"Unknown command nope"})"},
    };
    int const status = phone.runAndStop(Service::Groups, {}, [&] {
        pav::testing::RawPeer asker(path, O_RDWR), other(path, O_RDWR);
        ASSERT_TRUE(asker.ok());
        ASSERT_TRUE(other.ok());
        for (auto const& c : cases) {
            ASSERT_TRUE(asker.write("msg::tuq-nstd\ndat:json:" + c.command + "\n"));
            std::string reply;
            while (reply.empty()) {
                std::string const frame = asker.read();
                ASSERT_NE(frame, "<none>") << c.command;
                ASSERT_NE(frame, "<end>");
                reply = replyJson(frame);
                // The chat manager's list messages reach every client; only the command's reply counts.
                if (reply.compare(0, 6, "{\"list") == 0) reply.clear();
            }
            if (c.reply.back() == '*')
                EXPECT_EQ(reply.substr(0, c.reply.size() - 1), c.reply.substr(0, c.reply.size() - 1)) << reply;
            else
                EXPECT_EQ(reply, c.reply);
            EXPECT_TRUE(pythonParses(reply, scratch.path().string())) << reply;
        }
        // The other client sees the chat manager's list messages, never a command's reply.
        for (std::string frame = other.read(200); frame != "<none>"; frame = other.read(200)) {
            ASSERT_NE(frame, "<end>");
            std::string const json = replyJson(frame);
            EXPECT_TRUE(json.empty() || json.compare(0, 6, "{\"list") == 0) << "replies go to the asker only: " << json;
        }
    });
    EXPECT_EQ(status, 0);
}

// The database file takes the configured mode; when it cannot, the start-up ends.
TEST(DatabasePermissionsTest, TheFileTakesTheModeOrTheStartUpEnds) {
    pav::testing::TempDir dir;
    std::string const path = dir.file("wmgroups.db");
    writeWhole(path, "");
    ASSERT_EQ(0, ::chmod(path.c_str(), 0644));
    orv::os::Permissions const mode(0600, ::geteuid(), ::getegid());
    applyDatabasePermissions(mode, path);
    struct stat info {};
    ASSERT_EQ(0, ::stat(path.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 07777);

    test::LogCapture log;
    std::string const missing = dir.file("gone/wmgroups.db");
    try {
        applyDatabasePermissions(mode, missing);
        ADD_FAILURE() << "no exception";
    } catch (utils::fatal_startup_error const& error) {
        EXPECT_STREQ("Can't set master database permissions", error.what());
    }
    EXPECT_TRUE(log.contains("TUQ::main::Main: Can't set orv::os::Permissions[uid=" + std::to_string(::geteuid()) +
                             " gid=" + std::to_string(::getegid()) + " mode=600] on \"" + missing +
                             "\"No such file or directory"));
}

// The retries of the service records on a scripted timer.
TEST(ServiceBookTest, FailuresAreRetriedWithADoublingDelayUpToTheLargest) {
    std::vector<unsigned> delays;
    std::function<void()> pending;
    int failuresLeft = 12;
    std::vector<std::string> calls;
    ServiceBook::Settings settings;
    settings.guids = {"G1", "G2"};
    settings.maxDelay = 3600;
    ServiceBook book(
        settings,
        [&](std::function<void()> action, unsigned seconds) {
            delays.push_back(seconds);
            pending = std::move(action);
        },
        [&](std::string const& contentType) {
            calls.push_back("remove " + contentType);
            return 0;
        },
        [&](std::string const& contentType, std::string const& guid) {
            calls.push_back("create " + contentType + "." + guid);
            return --failuresLeft >= 0 ? EACCES : 0;
        });
    test::LogCapture log;
    book.createServiceRecords(5);
    while (pending) {
        auto action = std::move(pending);
        pending = nullptr;
        action();
    }
    EXPECT_EQ(delays, (std::vector<unsigned>{5, 10, 20, 40, 80, 160, 320, 640, 1280, 2560, 3600, 3600}));
    EXPECT_TRUE(log.contains("Couldn't create TUQK service records for guid=G1: Permission denied"));
    std::vector<std::string> const last(calls.end() - 6, calls.end());
    EXPECT_EQ(last, (std::vector<std::string>{"remove TUQK", "remove TUQD", "create TUQK.G1", "create TUQK.G2",
                                              "create TUQD.G1", "create TUQD.G2"}));
}

TEST(ServiceBookTest, RemovalFailuresAreRetriedAndAMissingDirectoryIsNone) {
    std::vector<unsigned> delays;
    int removeError = EACCES;
    bool created = false;
    ServiceBook::Settings settings;
    settings.guids = {"G"};
    ServiceBook book(
        settings, [&](std::function<void()>, unsigned seconds) { delays.push_back(seconds); },
        [&](std::string const&) { return removeError; },
        [&](std::string const&, std::string const&) {
            created = true;
            return 0;
        });
    test::LogCapture log;
    book.createServiceRecords(3000);
    EXPECT_EQ(delays, std::vector<unsigned>{3000});
    EXPECT_FALSE(created);
    EXPECT_TRUE(log.contains("Couldn't remove existing TUQK service records: Permission denied"));
    removeError = ENOENT;
    book.createServiceRecords(3600);
    EXPECT_TRUE(created);
    EXPECT_EQ(delays.size(), 1u);

    settings.create = false;
    ServiceBook off(
        settings, [&](std::function<void()>, unsigned seconds) { delays.push_back(seconds); },
        [&](std::string const&) {
            ADD_FAILURE();
            return 0;
        });
    off.createServiceRecords(5);
    EXPECT_TRUE(log.contains("TUQ::main::Main: Not managing service book (by configuration)"));
    EXPECT_EQ(delays.size(), 1u);
}

// A run while a retry is pending (the transport came back) starts over: the old retry does
// nothing, so one chain of retries goes on, and records made are not removed again by it.
TEST(ServiceBookTest, ARunWhileARetryIsPendingLeavesOneChain) {
    std::vector<std::pair<unsigned, std::function<void()>>> pending;
    std::vector<std::string> calls;
    int createError = EACCES;
    ServiceBook::Settings settings;
    settings.guids = {"G"};
    ServiceBook book(
        settings, [&](std::function<void()> action, unsigned seconds) { pending.emplace_back(seconds, action); },
        [&](std::string const& contentType) {
            calls.push_back("remove " + contentType);
            return 0;
        },
        [&](std::string const& contentType, std::string const&) {
            calls.push_back("create " + contentType);
            return createError;
        });
    // A copy runs: a retry it schedules grows the list.
    auto const run = [&](std::size_t i) {
        std::function<void()> const action = pending[i].second;
        action();
    };
    test::LogCapture log;
    book.createServiceRecords(5);
    book.createServiceRecords(5);
    ASSERT_EQ(2u, pending.size());
    calls.clear();
    // The first run's retry: the second run's chain has taken over.
    run(0);
    EXPECT_EQ(calls, std::vector<std::string>{});
    EXPECT_EQ(2u, pending.size());
    run(1);
    ASSERT_EQ(3u, pending.size());
    EXPECT_EQ(10u, pending[2].first);

    // Made by a run while that retry waits: the retry leaves the records alone.
    createError = 0;
    book.createServiceRecords(5);
    calls.clear();
    run(2);
    EXPECT_EQ(calls, std::vector<std::string>{});
    EXPECT_EQ(3u, pending.size());
}

// scripts/run on the test build starts wmgroups after zeld and pavcore and stops it first; its
// data is where every phone's is ($HOME/data). A plain start of the phone, as scripts/run makes
// it, logs no error.
TEST(WmgroupsProcessTest, RunScriptStartsItLastAndStopsItFirst) {
    pav::testing::TempDir sandbox;
    std::string const s = sandbox.file("s");
    std::string const out = sandbox.file("stdout");
    pid_t pid = pav::testing::startRunScript(s, out);
    int status = 0;
    while (readWhole(out).find("run: Ctrl-C stops") == std::string::npos) {
        ASSERT_NE(::waitpid(pid, &status, WNOHANG), pid) << readWhole(out);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string const text = readWhole(out);
    pid_t const groups = pav::testing::numberAfter(text, "run: wmgroups (pid ");
    ASSERT_GT(groups, 0) << text;
    EXPECT_LT(text.find("run: zeld (pid "), text.find("run: pavcore (pid "));
    EXPECT_LT(text.find("run: pavcore (pid "), text.find("run: wmgroups (pid "));
    struct stat info {};
    ASSERT_EQ(::stat((s + "/home/data/wmgroups.db").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ::kill(pid, SIGINT);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_NE(::kill(groups, 0), 0);
    std::string const log = readWhole(s + "/log/wmgroups.log");
    EXPECT_NE(log.find("Shutting down on signal=15"), std::string::npos) << log;
    EXPECT_NE(log.find("with status=0"), std::string::npos) << log;
    EXPECT_EQ("", pav::testing::errorLogLines(log));
}

}  // namespace
}  // namespace tuq::main
