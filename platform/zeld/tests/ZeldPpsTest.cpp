#include "RawPeer.h"

#include "platform/zeld/testing/ZeldProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

using pav::testing::RawPeer;

namespace {

class ZeldPpsTest : public ::testing::Test {
protected:
    pav::testing::ZeldProcess m_zeld;
};

std::string run(std::string const& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

}  // namespace

TEST_F(ZeldPpsTest, OpenRefusals) {
    struct Case {
        char const* path;
        int flags;
        int error;
    } const cases[] = {
        {"/pps/x/missing", O_RDONLY, ENOENT},
        {"/pps/x/bad?nonsense", O_RDONLY | O_CREAT, EINVAL},
        {"relative/pps/x", O_RDONLY | O_CREAT, EINVAL},
        {"/pps/x/", O_RDONLY | O_CREAT, EINVAL},
        {"/pps/x/a@b", O_RDONLY | O_CREAT, EINVAL},
        {"/pps/x/bad?backlog=x", O_RDONLY | O_CREAT, EINVAL},
        {"/pps/../../etc/passwd", O_RDWR | O_CREAT, EINVAL},
        {"/etc/passwd", O_RDWR | O_CREAT, EINVAL},
        {"/tmp/pps/", O_RDWR | O_CREAT, EINVAL},
    };
    for (auto const& c : cases) {
        RawPeer peer(c.path, c.flags);
        EXPECT_FALSE(peer.ok()) << c.path;
        EXPECT_EQ(c.error, peer.error()) << c.path;
    }
    RawPeer created("/pps/x/once", O_RDWR | O_CREAT | O_EXCL);
    EXPECT_TRUE(created.ok());
    RawPeer again("/pps/x/once", O_RDWR | O_CREAT | O_EXCL);
    EXPECT_EQ(EEXIST, again.error());
}

// An open that bypasses the client: the path goes to zeld as written.
TEST_F(ZeldPpsTest, PathsOutsideTheNamespaceAreRefusedAndLogged) {
    std::string const socket = zel::pps::socketPath();
    for (char const* path : {"/pps/../../etc/passwd", "/pps/x/./y", "/pps//x", "/etc/pps/x", "/tmp/home/../pps/x"}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
        int const fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        ASSERT_EQ(0, ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address)) << path;
        std::string const request = "open\n" + std::string(path) + "\n" + std::to_string(O_RDWR | O_CREAT) + "\n420\n";
        ASSERT_EQ(ssize_t(request.size()), ::send(fd, request.data(), request.size(), MSG_NOSIGNAL)) << path;
        char answer[16] = {};
        EXPECT_LT(0, ::recv(fd, answer, sizeof answer - 1, 0)) << path;
        EXPECT_EQ(EINVAL, std::atoi(answer)) << path;
        ::close(fd);
    }
    RawPeer after("/pps/x/after", O_RDWR | O_CREAT);
    ASSERT_TRUE(after.ok());
    std::ifstream in(m_zeld.folder() + "/zeld.log");
    std::string const log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos,
              log.find("refusing an open of \"/pps/../../etc/passwd\", a path with a \"..\" segment"))
        << log;
    EXPECT_NE(std::string::npos, log.find("refusing an open of \"/tmp/home/../pps/x\", a path outside /pps/")) << log;
}

// An application's private PPS folder ("$HOME/../pps") is in the namespace: every path to it
// reaches the same objects, the command-line client's too.
TEST_F(ZeldPpsTest, PrivateFolderObjectsAreReachedByAnyPathToThem) {
    std::string const home = "/accounts/1000/appdata/app/data";
    RawPeer server(home + "/../pps/proxy?server", O_RDWR | O_CREAT, 0600);
    ASSERT_TRUE(server.ok()) << server.error();
    RawPeer client("/accounts/1000/appdata/app/./pps/proxy", O_RDWR);
    ASSERT_TRUE(client.ok()) << client.error();
    EXPECT_EQ("+@proxy.1\n", server.read().substr(0, 10));
    ASSERT_TRUE(client.write("msg::hello\n"));
    EXPECT_EQ("@proxy.1\nmsg::hello\n", server.read());
    std::string const tool = pav::testing::ZeldProcess::zelppsPath();
    EXPECT_EQ("", run(tool + " write " + home + "/../pps/state 'up::1'"));
    EXPECT_EQ("@state\nup::1\n", run(tool + " read /accounts/1000/appdata/app/pps/state"));
    EXPECT_EQ("@state\nup::1\n", run(tool + " read /pps/.private/accounts/1000/appdata/app/pps/state"));
}

TEST_F(ZeldPpsTest, ModeDecidesWhoReadsAndWrites) {
    RawPeer owner("/pps/x/locked", O_WRONLY | O_CREAT, 0400);
    ASSERT_TRUE(owner.ok());
    EXPECT_TRUE(RawPeer("/pps/x/locked", O_RDONLY).ok());
    EXPECT_EQ(EACCES, RawPeer("/pps/x/locked", O_WRONLY).error());
    EXPECT_EQ(EACCES, RawPeer("/pps/x/locked", O_RDWR).error());
    EXPECT_EQ(EACCES, RawPeer("/pps/x/locked?server", O_RDWR | O_CREAT).error());
    RawPeer blind("/pps/x/blind", O_WRONLY | O_CREAT, 0200);
    EXPECT_EQ(EACCES, RawPeer("/pps/x/blind", O_RDONLY).error());
}

TEST_F(ZeldPpsTest, ReadOnlyConnectionsCannotChangeTheObject) {
    RawPeer writer("/pps/x/ro", O_RDWR | O_CREAT);
    ASSERT_TRUE(writer.write("a::1\n"));
    RawPeer reader("/pps/x/ro?delta", O_RDONLY);
    EXPECT_EQ("@ro\na::1\n", reader.read());
    ASSERT_TRUE(reader.write("a::2\n"));
    RawPeer check("/pps/x/ro", O_RDONLY);
    EXPECT_EQ("@ro\na::1\n", check.read());
}

TEST_F(ZeldPpsTest, PlainObjectsKeepStateAndTellChanges) {
    RawPeer writer("/pps/x/obj", O_RDWR | O_CREAT);
    EXPECT_EQ("@obj\n", writer.read()) << "a new object, empty";
    ASSERT_TRUE(writer.write("a::1\n[n]b:n:2\n"));
    RawPeer whole("/pps/x/obj", O_RDONLY);
    RawPeer delta("/pps/x/obj?delta,backlog=10", O_RDONLY);
    EXPECT_EQ("@obj\na::1\n[n]b:n:2\n", whole.read());
    EXPECT_EQ("@obj\na::1\n[n]b:n:2\n", delta.read());
    ASSERT_TRUE(writer.write("a::1\n-b\n[i]c::3\n"));
    EXPECT_EQ("@obj\n-b::\n[i]c::3\n", delta.read());
    EXPECT_EQ("@obj\na::1\n[i]c::3\n", whole.read());
    // Nothing changed: nothing told. A line that does not parse changes nothing.
    ASSERT_TRUE(writer.write("a::1\n"));
    ASSERT_TRUE(writer.write("d::4\nbroken\n"));
    EXPECT_EQ("<none>", delta.read(50));
    EXPECT_EQ("<none>", writer.read(50)) << "a writer does not hear its own changes";
    // Truncation on open.
    RawPeer truncating("/pps/x/obj", O_WRONLY | O_TRUNC);
    EXPECT_EQ("#@obj\n", delta.read());
    EXPECT_EQ("@obj\n", whole.read());
}

TEST_F(ZeldPpsTest, ServerModeRouting) {
    RawPeer server("/pps/x/svc?server,cred,backlog=100", O_RDWR | O_CREAT, 0666);
    ASSERT_TRUE(server.ok());
    EXPECT_EQ(EBUSY, RawPeer("/pps/x/svc?server", O_RDWR | O_CREAT).error());
    RawPeer one("/pps/x/svc", O_RDWR), two("/pps/x/svc?backlog=5", O_RDWR);
    std::string const announceOne = server.read(), announceTwo = server.read();
    std::string const credentials =
        ".nlocal.p" + std::to_string(getpid()) + ".u" + std::to_string(getuid()) + ".g" + std::to_string(getgid());
    ASSERT_EQ(0u, announceOne.rfind("+@svc.", 0)) << announceOne;
    EXPECT_NE(std::string::npos, announceOne.find(credentials)) << announceOne;
    std::string const idOne = announceOne.substr(6, announceOne.find('.', 6) - 6);
    std::string const idTwo = announceTwo.substr(6, announceTwo.find('.', 6) - 6);

    ASSERT_TRUE(one.write("msg::Hello\ndat::{}\n"));
    EXPECT_EQ("@svc." + idOne + "\nmsg::Hello\ndat::{}\n", server.read());
    ASSERT_TRUE(server.write("@svc." + idTwo + "\nmsg::only\ndat::2\n"));
    ASSERT_TRUE(server.write("@svc\nmsg::all\ndat::\n"));
    EXPECT_EQ("@svc\nmsg::only\ndat::2\n", two.read());
    EXPECT_EQ("@svc\nmsg::all\ndat::\n", two.read());
    EXPECT_EQ("@svc\nmsg::all\ndat::\n", one.read());
    EXPECT_EQ("<none>", one.read(50));
    ASSERT_TRUE(server.write("@svc.999\nmsg::nobody\ndat::\n")) << "an unknown client is no error";

    one.close();
    EXPECT_EQ("-@svc." + idOne + "\n", server.read());
    server.close();
    EXPECT_EQ("-@svc\n", two.read());
    // A new server hears of the client that stayed, and the client of the server.
    RawPeer next("/pps/x/svc?server", O_RDWR | O_CREAT);
    EXPECT_EQ("+@svc." + idTwo + "\n", next.read());
    EXPECT_EQ("+@svc\n", two.read());
}

TEST_F(ZeldPpsTest, SlowReaderGetsThePurgeNotice) {
    RawPeer server("/pps/x/slow?server", O_RDWR | O_CREAT, 0666);
    RawPeer client("/pps/x/slow?backlog=4", O_RDWR);
    ASSERT_EQ(0u, server.read().rfind("+@slow.", 0));
    std::string const body(2000, 'b');
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(server.write("@slow\nmsg::m\ndat::" + body + "\n"));
    bool purged = false;
    for (std::string frame = client.read(); frame != "<none>" && !purged; frame = client.read(200))
        purged = frame == "|@slow\n";
    EXPECT_TRUE(purged);
}

TEST_F(ZeldPpsTest, CommandLineClient) {
    std::string const tool = pav::testing::ZeldProcess::zelppsPath();
    EXPECT_EQ("", run(tool + " write /pps/x/cli 'state::up'"));
    EXPECT_EQ("@cli\nstate::up\n", run(tool + " read /pps/x/cli"));
    EXPECT_EQ("", run("printf 'count:n:3\\n' | " + tool + " write /pps/x/cli"));
    EXPECT_EQ("@cli\nstate::up\ncount:n:3\n", run(tool + " read /pps/x/cli"));
    EXPECT_NE(std::string::npos, run(tool + " read /pps/x/none 2>&1").find("No such file or directory"));
}

TEST_F(ZeldPpsTest, SecondDaemonOnTheSameFolderRefuses) {
    std::string const out = run("ZEL_RUNTIME_DIR=" + m_zeld.folder() + " " + pav::testing::ZeldProcess::zeldPath() +
                                " 2>&1; echo status=$?");
    EXPECT_NE(std::string::npos, out.find("another zeld serves")) << out;
    EXPECT_NE(std::string::npos, out.find("status=1")) << out;
    EXPECT_TRUE(RawPeer("/pps/x/alive", O_RDWR | O_CREAT).ok());
}

TEST(ZeldPhonesTest, EachDaemonIsAPhoneOfItsOwn) {
    pav::testing::ZeldProcess one, two;
    one.use();
    RawPeer writer("/pps/x/mine", O_RDWR | O_CREAT);
    ASSERT_TRUE(writer.ok());
    two.use();
    EXPECT_EQ(ENOENT, RawPeer("/pps/x/mine", O_RDONLY).error());
    one.use();
    EXPECT_TRUE(RawPeer("/pps/x/mine", O_RDONLY).ok());
}

TEST(ZeldDeviceTest, PublishesTheDeviceIdentityAndPropertiesItIsGiven) {
    std::string const tool = pav::testing::ZeldProcess::zelppsPath();
    {
        pav::testing::ZeldProcess bare;
        EXPECT_NE(std::string::npos, run(tool + " read /pps/system/nvram/deviceinfo 2>&1").find("No such file"));
        EXPECT_NE(std::string::npos, run(tool + " read /pps/services/deviceproperties 2>&1").find("No such file"));
    }
    ::setenv("ZEL_DEVICE_PIN", "2a3b4c5d", 1);
    ::setenv("ZEL_DEVICE_MODEL", "Q30", 1);
    pav::testing::ZeldProcess phone;
    ::unsetenv("ZEL_DEVICE_PIN");
    ::unsetenv("ZEL_DEVICE_MODEL");
    EXPECT_EQ("@deviceinfo\nPIN::2a3b4c5d\n", run(tool + " read /pps/system/nvram/deviceinfo"));
    EXPECT_EQ("@deviceproperties\nmodelname::Q30\nscreen_res::1440x1440\n",
              run(tool + " read /pps/services/deviceproperties"));
}
