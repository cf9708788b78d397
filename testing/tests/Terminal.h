// Test helper: the commands of the README and of docs/ as a user types them, each "terminal" a
// bash in its own process group in a private copy of the checkout's top (its scripts, pav's assets,
// the web services' stand-in, the platform's files, and build/run naming this build), so that the
// sandboxes and sockets are the test's own.
#ifndef PAV_TESTING_TESTS_TERMINAL_H
#define PAV_TESTING_TESTS_TERMINAL_H

#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/TestPaths.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem/operations.hpp>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace pav::testing {

inline std::size_t occurrences(std::string const& text, std::string const& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

// One terminal: bash in its own process group in the walkthrough's folder, its output in a file.
// With a command it runs that command; without, it is a shell that reads commands one by one.
class Terminal {
public:
    Terminal(std::string const& folder, std::string const& outputPath, std::string const& command = "")
        : m_output(outputPath) {
        int input[2];
        if (::pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) {
            std::string const text = *variable;
            std::string const name = text.substr(0, text.find('='));
            // The walkthrough's own: nothing of the test's environment decides where things go.
            if (name == "PAV_RUN_SANDBOX" || name == "PAV_RUN_BUILD_DIR" || name.rfind("ZEL_", 0) == 0) continue;
            // Windows go to X servers of the runs' own.
            if (name == "DISPLAY" || name == "XAUTHORITY") continue;
            environment.push_back(text);
        }
        environment.push_back("PAV_RUN_BUILD_DIR=" + pav::testing::buildDir());
        std::vector<char*> envp;
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::setpgid(0, 0);
            int const out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || ::chdir(folder.c_str()) != 0) ::_exit(98);
            ::dup2(input[0], 0);
            ::dup2(out, 1);
            ::dup2(out, 2);
            if (command.empty())
                ::execle("/bin/bash", "bash", "-s", static_cast<char*>(nullptr), envp.data());
            else
                ::execle("/bin/bash", "bash", "-c", command.c_str(), static_cast<char*>(nullptr), envp.data());
            ::_exit(99);
        }
        ::setpgid(m_pid, m_pid);
        ::close(input[0]);
        m_input = input[1];
        if (!command.empty()) closeInput();
    }
    // A test that ends early leaves nothing behind: scripts/run's services are in sessions of their
    // own, so the run is stopped as Ctrl-C stops it, and killed only if it does not end.
    ~Terminal() {
        closeInput();
        if (m_pid <= 0) return;
        interrupt();
        auto const limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!ended() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (m_pid > 0) ::kill(-m_pid, SIGKILL);
        wait();
    }
    Terminal(Terminal const&) = delete;
    Terminal& operator=(Terminal const&) = delete;

    std::string output() const { return readWhole(m_output); }
    // The shell runs the command, then says its status.
    void type(std::string const& command) {
        std::string const text = command + "\necho \"@@ status $?\"\n";
        ASSERT_EQ(ssize_t(text.size()), ::write(m_input, text.data(), text.size()));
        ++m_typed;
    }
    // Every command typed has ended; false when one failed.
    bool idle() const { return occurrences(output(), "@@ status ") == m_typed; }
    bool allSucceeded() const { return occurrences(output(), "@@ status 0\n") == m_typed; }
    // The shell's end of input, as Ctrl-D.
    void closeInput() {
        if (m_input >= 0) ::close(m_input);
        m_input = -1;
    }
    bool ended() {
        if (m_pid > 0 && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_pid = -1;
        return m_pid <= 0;
    }
    void interrupt() const { ::kill(-m_pid, SIGINT); }
    // The exit status (a signal's death as 1000 + the signal).
    int wait() {
        if (m_pid > 0) {
            ::waitpid(m_pid, &m_status, 0);
            m_pid = -1;
        }
        return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : 1000 + WTERMSIG(m_status);
    }

private:
    std::string m_output;
    pid_t m_pid = -1;
    int m_input = -1;
    int m_status = 0;
    std::size_t m_typed = 0;
};

// The private copy of the checkout's top where the terminals run.
class CheckoutCopy {
public:
    CheckoutCopy() {
        boost::filesystem::create_directories(m_top.file("build"));
        boost::filesystem::create_symlink(sourceDir() + "/scripts", m_top.file("scripts"));
        boost::filesystem::create_directories(m_top.file("libpav"));
        boost::filesystem::create_symlink(sourceDir() + "/libpav/assets", m_top.file("libpav/assets"));
        for (std::string const folder : {"testing/webservices", "platform/sysroot"}) {
            boost::filesystem::create_directories(boost::filesystem::path(m_top.file(folder)).parent_path());
            boost::filesystem::create_symlink(sourceDir() + "/" + folder, m_top.file(folder));
        }
        boost::filesystem::create_symlink(buildDir(), m_top.file("build/run"));
    }
    std::string top() const { return m_top.str(); }
    std::string file(std::string const& name) const { return m_top.file(name); }
    // A program's log in a phone's sandbox.
    std::string log(std::string const& phone, std::string const& program) const {
        return readWhole(m_top.file(".sandbox/" + phone + "/log/" + program + ".log"));
    }

private:
    TempDir m_top;
};

}  // namespace pav::testing

#endif
