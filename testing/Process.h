// Programs of the build run as child processes by the tests: files they read and write, their
// start with a given environment, and scripts/run.
#ifndef PAV_TESTING_PROCESS_H
#define PAV_TESTING_PROCESS_H

#include "testing/TestPaths.h"

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pav::testing {

inline std::string readWhole(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeWhole(std::string const& path, std::string const& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Starts the program with exactly this environment, its standard output and error (sanitizer
// reports among it) going to `out`.
inline pid_t spawn(std::string program, std::vector<std::string> args, std::vector<std::string> environment,
                   std::string const& out) {
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv{program.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t const parent = ::getpid();
    pid_t pid = ::fork();
    if (pid == 0) {
        // However the test ends (a failure, its budget, a signal), what it started ends with it.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) _exit(97);
        if (!std::freopen(out.c_str(), "w", stdout) || ::dup2(STDOUT_FILENO, STDERR_FILENO) < 0) _exit(98);
        ::execve(program.c_str(), argv.data(), envp.data());
        _exit(99);
    }
    return pid;
}

// User plus system CPU seconds of a resource usage.
inline double cpuSecondsOf(rusage const& usage) {
    auto const seconds = [](timeval const& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The exit status (a signal's death as 1000 + the signal); with cpuSeconds, also the CPU the
// process used to its very end, its shutdown included.
inline int waitExit(pid_t pid, double* cpuSeconds = nullptr) {
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (cpuSeconds) *cpuSeconds = cpuSecondsOf(usage);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// The number written right after `after` in the text, or -1.
inline pid_t numberAfter(std::string const& text, std::string const& after) {
    auto at = text.find(after);
    return at == std::string::npos ? -1 : pid_t(std::atoi(text.c_str() + at + after.size()));
}

// Runs the program with the arguments (no shell) and returns what it printed; throws on failure.
inline std::string runProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = 0;
    int const spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), ::environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(args[0] + " failed");
    return text;
}

// The lines of severity 1 (critical) and 2 (error) of a system log: "HH:MM:SS.mmm opcode severity
// text"; other lines (a program's own output) are not records.
inline std::string errorLogLines(std::string const& log) {
    std::istringstream in(log);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string time, opcode;
        int severity = 0;
        bool const stamped = line.size() > 12 && line[2] == ':' && line[5] == ':' && line[8] == '.';
        if (stamped && fields >> time >> opcode >> severity && severity >= 1 && severity <= 2) out += line + "\n";
    }
    return out;
}

// scripts/run's lone phone on the test build, its sandbox at `sandbox` and its output in `out`.
inline pid_t startRunScript(std::string const& sandbox, std::string const& out) {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("PAV_RUN_BUILD_DIR", buildDir().c_str(), 1);
        ::setenv("PAV_RUN_SANDBOX", sandbox.c_str(), 1);
        ::unsetenv("ZEL_RUNTIME_DIR");
        if (!std::freopen(out.c_str(), "w", stdout)) _exit(98);
        std::string const script = sourceDir() + "/scripts/run";
        ::execl("/bin/bash", "bash", script.c_str(), "--alone", static_cast<char*>(nullptr));
        _exit(99);
    }
    return pid;
}

}  // namespace pav::testing

#endif
