// The core's "internal" object on a private zeld, as the service builds it: a PPS server whose
// messages reach the internal vazozizur with the writer's credentials. Programs of the service's
// user write call events and texts; a program of another user and group is refused.
#include "pavcore/core/core/InternalVazozizur.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "pavcore/device/PpsServer.h"

#include "platform/pps/client.h"
#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "runtime/pps/RemoteProcess.h"
#include "testing/LoopRunner.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pav::test {
namespace {

using pav::testing::RawPeer;
using pav::testing::Script;

std::string const internalPath = "/pps/services/pavcore/internal";
std::string const me = "0b0b0c02";
std::string const ann = "0a0a0a01";

class InternalObjectTest : public MasterDbFixture {
protected:
    void SetUp() override {
        m_phone = std::make_unique<Phone>(m_loop, m_library, m_dir.file("me.db"), m_config, me, false);
        m_phone->addContact(ann, "Ann");
        m_internal = std::make_unique<core::InternalVazozizur>(m_phone->manager, int(geteuid()), int(getegid()));
        orv::pps::ConnectionOptions options;
        options.deltaBufferSize = 2048;
        // Open to every user: the credentials, not the file mode, decide who is heard.
        m_server = std::make_unique<device::PpsServer>(
            m_loop,
            [this](std::string const& id, std::string const& json) {
                auto const client = m_server->clients().find(id);
                if (client == m_server->clients().end()) return;
                std::vector<int> groups(client->second->m_groups.begin(), client->second->m_groups.end());
                m_internal->receive(json, client->second->m_user, groups);
            },
            internalPath, orv::os::Permissions(0666, geteuid(), getegid()), options);
    }
    void TearDown() override {
        m_server.reset();
        m_internal.reset();
        m_phone.reset();
    }
    static std::string frame(std::string const& json) { return "msg::pav\ndat:json:" + json + "\n"; }
    long long count(char const* table) { return m_phone->number(std::string("select count(*) from ") + table); }

    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    std::unique_ptr<Phone> m_phone;
    std::unique_ptr<core::InternalVazozizur> m_internal;
    std::unique_ptr<device::PpsServer> m_server;
    zel::slog::SlogCapture m_log;
};

TEST_F(InternalObjectTest, writersOfTheServiceAreHeardOthersAreNot) {
    std::string const missed =
        "{\"callEvent\":{\"eventType\":\"Missed\",\"callType\":\"Voice\",\"incoming\":true,"
        "\"pin\":\"0A0A0A01\",\"message\":\"m\"}}";
    std::string const ended =
        "{\"callEvent\":{\"eventType\":\"Ended\",\"callType\":\"Video\",\"incoming\":false,"
        "\"pin\":\"" +
        ann + "\",\"message\":\"m\",\"duration\":61}}";
    RawPeer client(internalPath, O_WRONLY);
    ASSERT_TRUE(client.ok());
    pid_t child = -1;
    Script script;
    script
        .step(
            "own writes",
            [&] {
                ASSERT_TRUE(client.write(frame(missed)));
                ASSERT_TRUE(client.write(frame("{\"callEvent\":{\"eventType\":7}}")));
                ASSERT_TRUE(client.write(frame(ended)));
                ASSERT_TRUE(client.write(frame("{\"textMessage\":{\"pin\":\"" + ann + "\",\"text\":\"t\"}}")));
            },
            [&] { return m_phone->sends.size() == 1; })
        .step(
            "a foreign writer",
            [&] {
                EXPECT_EQ((std::vector<std::string>{"2|0|1|null", "0|1|0|61"}),
                          m_phone->rows("select EventType, CallType, Incoming, Duration from CallEvents order by 1 "
                                        "desc",
                                        4));
                EXPECT_TRUE(m_log.contains("pav::core::InternalVazozizur: Error parsing JSON message: "));
                if (geteuid() != 0) return;
                // The daemon's folder and socket opened up so that "nobody" can reach the object at all.
                ASSERT_EQ(0, ::chmod(m_zeld.folder().c_str(), 0755));
                ASSERT_EQ(0, ::chmod((m_zeld.folder() + "/" + zel::pps::socketName).c_str(), 0666));
                child = ::fork();
                if (child == 0) {
                    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
                    RawPeer foreign(internalPath, O_WRONLY);
                    ::_exit(foreign.ok() && foreign.write(frame(missed)) ? 0 : 3);
                }
            },
            [&] { return geteuid() != 0 || m_log.contains("from a client of user 65534 without group"); });
    ASSERT_EQ("", script.run(m_loop, 30000));
    if (child > 0) {
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(2, count("CallEvents"));
}

}  // namespace
}  // namespace pav::test
