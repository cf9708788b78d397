// The command-line client tells the truth: what it could not reach, what zeld refused, an object
// without attributes, and zeld going away while it watches.
#include "platform/pps/client.h"
#include "platform/zeld/testing/ZeldProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <string>

namespace {

std::string run(std::string const& command) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1; echo status=$?").c_str(), "r");
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

std::string const tool = pav::testing::ZeldProcess::zelppsPath();

}  // namespace

TEST(ZelppsTest, UnreachableDaemonIsNamedWithItsSocket) {
    std::string const out = run("ZEL_RUNTIME_DIR=/nonexistent/zel " + tool + " read /pps/x/a");
    EXPECT_NE(std::string::npos, out.find("zelpps: can't reach zeld at /nonexistent/zel/pps.sock: Connection refused"))
        << out;
    EXPECT_NE(std::string::npos, out.find("status=1")) << out;
}

TEST(ZelppsTest, SocketItMayNotUseIsNoRefusalOfTheObject) {
    if (::getuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root and setpriv";
    pav::testing::ZeldProcess zeld;
    std::string const out = run("setpriv --reuid=65534 --regid=65534 --clear-groups " + tool + " read /pps/x/a");
    EXPECT_NE(std::string::npos,
              out.find("zelpps: can't reach zeld at " + zeld.folder() + "/pps.sock: Permission denied"))
        << out;
    EXPECT_NE(std::string::npos, out.find("status=1")) << out;
}

TEST(ZelppsTest, RefusedWritesFail) {
    pav::testing::ZeldProcess zeld;
    struct Case {
        std::string text;
        char const* error;
    } const cases[] = {
        {"", "zelpps: an empty frame for /pps/x/refused: Invalid argument"},
        {"v::" + std::string(70000, 'v'), "zelpps: zeld refused the frame for /pps/x/refused: File too large"},
        {"a::1\\n\\0b::2", "zelpps: zeld refused the frame for /pps/x/refused: Invalid argument"},
    };
    for (auto const& c : cases) {
        std::string const out = run("printf '" + c.text + "' | " + tool + " write /pps/x/refused");
        EXPECT_NE(std::string::npos, out.find(c.error)) << out.substr(0, 200);
        EXPECT_NE(std::string::npos, out.find("status=1")) << out.substr(0, 200);
    }
    EXPECT_EQ("status=0\n", run(tool + " write /pps/x/refused 'v::1'"));
}

TEST(ZelppsTest, WatchFailsWhenTheDaemonGoes) {
    pav::testing::ZeldProcess zeld;
    ASSERT_EQ("status=0\n", run(tool + " write /pps/x/watched 'a::1'"));
    FILE* pipe = ::popen((tool + " watch /pps/x/watched 2>&1; echo status=$?").c_str(), "r");
    char line[256];
    ASSERT_TRUE(std::fgets(line, sizeof line, pipe));
    EXPECT_EQ("@watched\n", std::string(line));
    zeld.stop();
    std::string rest;
    while (std::fgets(line, sizeof line, pipe)) rest += line;
    ::pclose(pipe);
    EXPECT_EQ("a::1\nzelpps: zeld closed the connection to /pps/x/watched (zeld stopped?)\nstatus=1\n", rest);
}

TEST(ZelppsTest, ReadReturnsAtOnceWithTheAttributesOrSaysThereAreNone) {
    pav::testing::ZeldProcess zeld;
    ASSERT_EQ("status=0\n", run(tool + " write /pps/x/plain 'a::1'"));
    EXPECT_EQ("@plain\na::1\nstatus=0\n", run(tool + " read /pps/x/plain"));
    // A service's request object: its clients hear only what the service tells them, and it says
    // nothing to a client that only reads.
    zeld.use();
    int const service = zel::pps::open("/pps/x/service?server", O_RDWR | O_CREAT, 0666);
    ASSERT_GE(service, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            "/pps/x/service holds no attributes: it is a service's request object (zelpps watch "
            "/pps/x/service shows what the service tells its clients)\nstatus=0\n",
            run(tool + " read /pps/x/service"));
    // The same once the service is gone and the object has no server.
    ::close(service);
    EXPECT_NE(std::string::npos, run(tool + " read /pps/x/service").find("holds no attributes"));
}
