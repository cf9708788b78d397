#include "platform/zeld/testing/ZeldProcess.h"

#include "platform/pps/client.h"
#include "platform/wmio/wmio.h"
#include "platform/zeld/testing/KeptLogs.h"

#include <algorithm>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace pav::testing {

namespace {

bool answers(std::string const& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::string ZeldProcess::zeldPath() { return ZELD_PROGRAM; }
std::string ZeldProcess::zelppsPath() { return ZELPPS_PROGRAM; }

ZeldProcess::ZeldProcess() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zeld.XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    m_folder = pattern;
    ::setenv("ZEL_RUNTIME_DIR", m_folder.c_str(), 1);
    start();
}

ZeldProcess::~ZeldProcess() {
    stop();
    keepLogsOfFailedTest(std::filesystem::path(m_folder).filename().string() + "-", {m_folder + "/zeld.log"});
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void ZeldProcess::use() const { ::setenv("ZEL_RUNTIME_DIR", m_folder.c_str(), 1); }

void ZeldProcess::start() {
    if (m_pid > 0) return;
    std::string const program = zeldPath();
    std::string const log = m_folder + "/zeld.log";
    // Everything the child needs is built before fork: it only duplicates and executes.
    std::vector<std::string> environment{"ZEL_RUNTIME_DIR=" + m_folder};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ZEL_RUNTIME_DIR=", 16) != 0) environment.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0) throw std::runtime_error("open " + log + ": " + std::strerror(errno));
    pid_t const parent = ::getpid();
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(logFd);
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    }
    if (pid == 0) {
        // However the test ends (a failure, its budget, a signal), its daemon ends with it.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(126);
        ::dup2(logFd, 2);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
    }
    ::close(logFd);
    m_pid = pid;
    // Every service of the daemon listens before the test goes on.
    std::string const sockets[] = {m_folder + "/" + zel::pps::socketName, m_folder + "/" + zel::wmio::socketName,
                                   m_folder + "/keystore.sock"};
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::all_of(std::begin(sockets), std::end(sockets), answers)) {
        int status;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            throw std::runtime_error("zeld exited at start; see " + log);
        }
        if (std::chrono::steady_clock::now() > deadline) {
            stop();
            throw std::runtime_error("zeld did not answer; see " + log);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int ZeldProcess::stop() {
    if (m_pid <= 0) return -1;
    int const status = prv_end(SIGTERM);
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A daemon that did not end cleanly (a sanitizer report, a crash) fails the test, with its log.
    if (code != 0) {
        std::ifstream log(m_folder + "/zeld.log");
        std::ostringstream text;
        text << log.rdbuf();
        ADD_FAILURE() << "zeld ended with status " << code << "; its log:\n" << text.str();
    }
    return code;
}

void ZeldProcess::kill() {
    if (m_pid > 0) prv_end(SIGKILL);
}

int ZeldProcess::prv_end(int signal) {
    ::kill(m_pid, signal);
    int status = 0;
    rusage usage{};
    while (::wait4(m_pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    auto const seconds = [](timeval const& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    m_cpuSeconds += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return status;
}

}  // namespace pav::testing
