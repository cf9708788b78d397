// scripts/run on the test build: zeld, then pavcore, in a sandbox; an interrupt stops them last
// started first and leaves no process and no socket behind.
#include "pavcore/tests/Sandbox.h"
#include "testing/TempDir.h"
#include "testing/TestPaths.h"

#include <boost/filesystem/operations.hpp>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using pav::testing::readWhole;

// The processes whose parent is the given one.
std::vector<pid_t> children(pid_t parent) {
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    while (dirent* entry = proc ? ::readdir(proc) : nullptr) {
        pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::string stat = readWhole("/proc/" + std::string(entry->d_name) + "/stat");
        std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 2));
        char state;
        pid_t ppid = 0;
        fields >> state >> ppid;
        if (ppid == parent) found.push_back(pid);
    }
    if (proc) ::closedir(proc);
    return found;
}

TEST(RunScriptTest, StartsTheServicesAndAnInterruptStopsThemAll) {
    pav::testing::TempDir sandbox;
    std::string const script = pav::testing::sourceDir() + "/scripts/run";
    std::string const out = sandbox.file("stdout");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("PAV_RUN_BUILD_DIR", pav::testing::buildDir().c_str(), 1);
        ::setenv("PAV_RUN_SANDBOX", sandbox.file("s").c_str(), 1);
        ::unsetenv("ZEL_RUNTIME_DIR");
        if (!std::freopen(out.c_str(), "w", stdout)) _exit(98);
        ::execl("/bin/bash", "bash", script.c_str(), static_cast<char*>(nullptr));
        _exit(99);
    }
    int status = 0;
    while (readWhole(out).find("Ctrl-C stops") == std::string::npos) {
        ASSERT_NE(::waitpid(pid, &status, WNOHANG), pid) << readWhole(out);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string const s = sandbox.file("s");
    std::string const said = readWhole(out);
    EXPECT_LT(said.find("run: zeld (pid "), said.find("run: pavcore (pid ")) << said;
    EXPECT_NE(said.find("run: pavcore (pid "), std::string::npos) << said;
    EXPECT_NE(said.find("log: " + s + "/log/pavcore.log"), std::string::npos) << said;
    std::vector<pid_t> const services = children(pid);
    EXPECT_EQ(services.size(), 2u);
    EXPECT_TRUE(boost::filesystem::exists(s + "/run/pps.sock"));
    EXPECT_TRUE(boost::filesystem::exists(s + "/home/master.db"));

    ::kill(pid, SIGINT);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_NE(readWhole(out).find("run: stopped"), std::string::npos);
    for (pid_t service : services) EXPECT_NE(::kill(service, 0), 0) << service;
    // pavcore went first, by the script's TERM, while zeld still ran.
    std::string const log = readWhole(s + "/log/pavcore.log");
    EXPECT_NE(log.find("Shutting down on signal=15"), std::string::npos);
    EXPECT_NE(log.find("with status=0"), std::string::npos);
    EXPECT_NE(readWhole(s + "/log/zeld.log").find("zeld: stopped"), std::string::npos);
    for (auto const& entry : boost::filesystem::directory_iterator(s + "/run"))
        EXPECT_NE(boost::filesystem::status(entry.path()).type(), boost::filesystem::socket_file) << entry.path();
}

}  // namespace
