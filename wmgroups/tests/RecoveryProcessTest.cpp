// The recovery wired in the running service: a zeld with a wmgroups process whose profile reports a
// finished setup, the test playing the messaging core on the proxy link and, behind it, the
// shared-group server. The restoring phone asks for its backed-up groups, shows the missing one in
// "groupRestoreStatus", and retries it from the UI after the server found no member phone online.
#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "protocol/bits/TleReader.h"
#include "protocol/orv_im/MessageTle.h"
#include "protocol/orv_im/SharedGroupMembership.h"
#include "protocol/orv_im/SharedGroupRecoveryRequest.h"
#include "protocol/orv_im/SharedGroupRecoveryResponse.h"
#include "protocol/orv_im/SharedGroupUpdateRequest.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/Process.h"
#include "testing/ProxyPeer.h"
#include "testing/TempDir.h"
#include "testing/server/SharedGroupServer.h"
#include "wmgroups/tests/ProcessPhone.h"
#include "wmgroups/tests/Tools.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <fcntl.h>

#include <csignal>
#include <deque>

namespace tuq::test {
namespace {

namespace im = orv::orv_im;
using pav::testing::readWhole;
using pav::testing::writeWhole;

std::string const st_pin = "0c0c0c0c";

std::string serialized(im::MessageTle const& message) {
    std::string out;
    message.serialize(out);
    return out;
}

unsigned typeOf(std::string const& payload) {
    char const* position = payload.data();
    return orv::bits::TleReader(position, position + payload.size()).type;
}

TEST(RecoveryProcessTest, MissingGroupIsListedFailsWithMembersOfflineAndIsRetriedFromTheUi) {
    pav::testing::TempDir dir;
    ::setenv(zel::wmio::peer::pinEnvironmentName, st_pin.c_str(), 1);
    zel::testing::ZeldProcess zeld;
    ::unsetenv(zel::wmio::peer::pinEnvironmentName);
    std::string const home = dir.file("appdata/data");
    boost::filesystem::create_directories(home + "/data");
    boost::filesystem::create_directories(dir.file("appdata/app/native"));
    boost::filesystem::create_directories(dir.file("appdata/app/META-INF"));
    writeWhole(dir.file("appdata/app/META-INF/MANIFEST.MF"), "Manifest-Version: 1.0\nPackage-Version: 1.4.0.27\n");
    writeWhole(dir.file("appdata/app/native/wmgroups.cfg"),
               "data.dir=$HOME/data\npps.private.dir=/pps/services/wmgroups/private\n");
    zeld.use();
    zel::test::RawPeer profile("/pps/services/pavcore/profile", O_RDWR | O_CREAT);
    ASSERT_TRUE(profile.write(
        "registrationId::33\nencryptedRegistrationKey::key-33\nsetupState::Success\ndisplayName::Carl\n"));

    // The server knows group "Lost" with this user and another member, whose phone is not online.
    pav::testing::server::SharedGroupServer server;
    auto const backup = [&](std::string const& pin, std::int64_t registrationId, std::uint32_t action) {
        std::vector<std::unique_ptr<im::SharedGroupMembership>> members;
        members.push_back(std::make_unique<im::SharedGroupMembership>(registrationId));
        server.receive(pin,
                       serialized(im::SharedGroupUpdateRequest(
                           registrationId, "k", action,
                           std::make_unique<im::SharedGroup>("g-lost", std::move(members), std::string("Lost")))),
                       {});
    };
    backup("0a0a0a0a", 11, 1);
    backup("0d0d0d0d", 33, 2);

    orv::io::AsyncLoop loop;
    orv::test::ProxyPeer core(loop, "/pps/services/wmgroups/private/proxy");
    std::vector<unsigned> asked;
    std::deque<std::string> answers;
    core.m_outbound = [&](orv::test::ProxyPeer::Received const& received) {
        asked.push_back(typeOf(received.payload));
        for (auto const& out : server.receive(st_pin, received.payload, {}))
            if (out.to == st_pin) answers.push_back(serialized(*out.message));
        return std::string("MessageOutstanding");
    };
    auto const deliverAnswers = [&] {
        while (!answers.empty()) {
            core.inbound("ORV_IM", nullptr, answers.front());
            answers.pop_front();
        }
    };

    pid_t const pid = pav::testing::spawn(
        WMGROUPS_PROGRAM, {"--logThreshold=5"},
        {"HOME=" + home, "ZEL_SLOG_FILE=" + dir.file("slog"), "LANG=C", "ZEL_RUNTIME_DIR=" + zeld.folder()},
        dir.file("stdout"));
    std::unique_ptr<zel::test::RawPeer> ui;
    std::vector<std::string> replies;
    auto const uiOpen = [&] {
        if (!ui) {
            zeld.use();
            ui = std::make_unique<zel::test::RawPeer>("/pps/services/wmgroups/tuq", O_RDWR);
            if (!ui->ok()) ui.reset();
        }
        return ui != nullptr;
    };
    auto const replied = [&](std::vector<std::string> const& texts) {
        return uiOpen() && repliedWith(*ui, replies, texts);
    };
    auto const request = [&](std::string const& json) {
        ASSERT_TRUE(ui);
        ASSERT_TRUE(ui->write("msg::tuq-pps\ndat:json:" + json + "\n"));
    };
    std::string const failed =
        orv::test::Script()
            .waitFor("asked for the backed-up groups, then for the recovery",
                     [&] {
                         deliverAnswers();
                         return std::count(asked.begin(), asked.end(), im::SharedGroupRecoveryRequest::st_typeCode) ==
                                1;
                     })
            .waitFor("the UI link", uiOpen)
            .step(
                "the restore is listed",
                [&] { request(R"({"requestListAll":{"type":"groupRestoreStatus","cookie":"r"}})"); },
                [&] {
                    return replied({"listChunk", "g-lost", "SharedGroupRecoveryRequestSent", "Lost"});
                })
            .step(
                "no member phone online",
                [&] {
                    core.inbound("ORV_IM", nullptr,
                                 serialized(im::SharedGroupRecoveryResponse(
                                     2u,
                                     std::make_unique<im::SharedGroup>(
                                         "g-lost", std::vector<std::unique_ptr<im::SharedGroupMembership>>()),
                                     boost::none, boost::none)));
                },
                [&] {
                    return replied({"listChange", "g-lost", "RecoveryFailedSuggestManualRetry"});
                })
            .step(
                "retried from the UI", [&] { request(R"({"groupRestoreManualRetry":{"restoreStatusId":"g-lost"}})"); },
                [&] {
                    return std::count(asked.begin(), asked.end(), im::SharedGroupRecoveryRequest::st_typeCode) == 2 &&
                           replied({"listChange", "g-lost", "\"SharedGroupRecoveryRequestSent\""});
                })
            .run(loop, 60000);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(0, pav::testing::waitExit(pid)) << readWhole(dir.file("stdout"));
    ASSERT_EQ("", failed) << readWhole(dir.file("slog")).substr(0, 20000);
    // The registration key never reaches the log.
    EXPECT_EQ(std::string::npos, readWhole(dir.file("slog")).find("key-33"));
}

}  // namespace
}  // namespace tuq::test
