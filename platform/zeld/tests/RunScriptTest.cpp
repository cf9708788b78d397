// scripts/run over the programs of this build: it says what runs and how to reach it, keeps its
// runtime folder private, refuses a second run on its sandbox, fails with the reason when a
// service cannot start or dies, and leaves no process or socket behind.
#include "testing/TestPaths.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// A program with its standard output and error on one pipe, read line by line.
class Spawned {
public:
    Spawned(std::string const& command, std::string const& sandbox) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        std::string const build = pav::testing::buildDir();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            ::setenv("PAV_RUN_BUILD_DIR", build.c_str(), 1);
            ::setenv("PAV_RUN_SANDBOX", sandbox.c_str(), 1);
            ::execl("/bin/bash", "bash", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        m_fd = fds[0];
    }
    ~Spawned() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            wait();
        }
        ::close(m_fd);
    }
    pid_t pid() const { return m_pid; }
    // Reads until a line holds the text; false at the end of the output.
    bool readUntil(std::string const& text) {
        while (m_output.find(text) == std::string::npos) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 120000) != 1) return false;
            char buffer[4096];
            ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0) return false;
            m_output.append(buffer, std::size_t(n));
        }
        return true;
    }
    // The exit status once the program ended, its whole output read.
    int wait() {
        readUntil("\x01never");
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string const& output() const { return m_output; }
    // The number after "text" in the output, -1 without it.
    pid_t number(std::string const& text) const {
        auto at = m_output.find(text);
        return at == std::string::npos ? -1 : pid_t(std::atoi(m_output.c_str() + at + text.size()));
    }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_output;
};

class RunScriptTest : public ::testing::Test {
protected:
    RunScriptTest() {
        char pattern[] = "/tmp/pavrun.XXXXXX";
        m_sandbox = ::mkdtemp(pattern);
        m_script = pav::testing::sourceDir() + "/scripts/run --alone";
    }
    ~RunScriptTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_sandbox, ignored);
    }
    bool socketsLeft() const {
        std::error_code ignored;
        for (auto const& entry : std::filesystem::directory_iterator(m_sandbox + "/run", ignored))
            if (entry.is_socket()) return true;
        return false;
    }

    std::string m_sandbox;
    std::string m_script;
};

bool gone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

TEST_F(RunScriptTest, RunsTellsAndStopsClean) {
    Spawned run(m_script, m_sandbox);
    ASSERT_TRUE(run.readUntil("run: Ctrl-C stops")) << run.output();
    pid_t const zeld = run.number("run: zeld (pid ");
    ASSERT_GT(zeld, 0) << run.output();
    struct stat info {};
    ASSERT_EQ(0, ::stat((m_sandbox + "/run").c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777);

    // The line the run prints reaches the daemon.
    std::string const marker = "ZEL_RUNTIME_DIR=";
    auto const at = run.output().find(marker);
    ASSERT_NE(std::string::npos, at);
    std::string const reach = run.output().substr(at, run.output().find('\n', at) - at);
    Spawned zelpps(reach, m_sandbox);
    EXPECT_EQ(0, zelpps.wait());
    EXPECT_NE(std::string::npos, zelpps.output().find("rcp_status::")) << zelpps.output();

    Spawned second(m_script, m_sandbox);
    EXPECT_EQ(1, second.wait());
    EXPECT_NE(std::string::npos, second.output().find("run: another scripts/run is using " + m_sandbox + " (pid " +
                                                      std::to_string(run.pid()) + ")"))
        << second.output();

    ::kill(run.pid(), SIGINT);
    EXPECT_EQ(0, run.wait()) << run.output();
    EXPECT_NE(std::string::npos, run.output().find("run: stopped"));
    EXPECT_TRUE(gone(zeld));
    EXPECT_FALSE(socketsLeft());
}

TEST_F(RunScriptTest, ServiceThatDiesEndsTheRun) {
    Spawned run(m_script, m_sandbox);
    ASSERT_TRUE(run.readUntil("run: Ctrl-C stops")) << run.output();
    pid_t const zeld = run.number("run: zeld (pid ");
    ASSERT_GT(zeld, 0);
    ::kill(zeld, SIGKILL);
    EXPECT_EQ(1, run.wait());
    EXPECT_NE(std::string::npos, run.output().find("run: zeld (pid " + std::to_string(zeld) + ") died"))
        << run.output();
    EXPECT_TRUE(gone(zeld));
}

TEST_F(RunScriptTest, ServiceThatCannotStartFailsTheRun) {
    // Another zeld already serves the sandbox's runtime folder.
    std::filesystem::create_directories(m_sandbox + "/run");
    Spawned other("ZEL_RUNTIME_DIR=" + m_sandbox + "/run exec " + pav::testing::buildDir() + "/platform/zeld/zeld",
                  m_sandbox);
    ASSERT_TRUE(other.readUntil("zeld: ready")) << other.output();
    Spawned run(m_script, m_sandbox);
    EXPECT_EQ(1, run.wait());
    EXPECT_NE(std::string::npos, run.output().find("run: zeld failed to start (exit status 1)")) << run.output();
    EXPECT_NE(std::string::npos, run.output().find("another zeld serves")) << run.output();
    EXPECT_EQ(std::string::npos, run.output().find("run: Ctrl-C stops"));
    ::kill(other.pid(), SIGTERM);
    EXPECT_EQ(0, other.wait());
}
