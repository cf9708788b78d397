// pavcore in scripts/run on the test build: it runs after zeld in the sandbox's home, and an
// interrupt stops it (by TERM, while zeld still runs) and then zeld, leaving no process or socket.
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/TestPaths.h"
#include "testing/phone/Phone.h"

#include <sys/wait.h>

#include <gtest/gtest.h>
#include <boost/filesystem/operations.hpp>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

using pav::testing::readWhole;

using pav::testing::numberAfter;

TEST(RunScriptTest, PavcoreRunsAfterZeldAndStopsFirst) {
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
    pid_t const zeld = numberAfter(text, "run: zeld (pid "), pavcore = numberAfter(text, "run: pavcore (pid ");
    ASSERT_GT(zeld, 0) << text;
    ASSERT_GT(pavcore, 0) << text;
    EXPECT_LT(text.find("run: zeld (pid "), text.find("run: pavcore (pid "));
    EXPECT_NE(text.find("run: pavcore (pid " + std::to_string(pavcore) + ") runs; log: " + s + "/log/pavcore.log"),
              std::string::npos)
        << text;
    EXPECT_EQ(pav::testing::phone::fileMode(s + "/home/master.db"), 0600u);

    ::kill(pid, SIGINT);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_NE(readWhole(out).find("run: stopped"), std::string::npos);
    EXPECT_NE(::kill(pavcore, 0), 0);
    EXPECT_NE(::kill(zeld, 0), 0);
    std::string const log = readWhole(s + "/log/pavcore.log");
    EXPECT_NE(log.find("[SHUTDOWN] pavcore " PAV_VERSION ": Shutting down on signal=15"), std::string::npos) << log;
    EXPECT_NE(log.find("with status=0"), std::string::npos);
    for (auto const& entry : boost::filesystem::directory_iterator(s + "/run"))
        EXPECT_NE(boost::filesystem::status(entry.path()).type(), boost::filesystem::socket_file) << entry.path();
}

}  // namespace
