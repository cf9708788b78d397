#include "testing/phone/Ending.h"

#include "testing/Process.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

namespace pav::testing::phone {

void showThreads(pid_t pid, std::string const& why) {
    std::fprintf(stderr, "%s (pid %d); its threads:\n", why.c_str(), int(pid));
    std::fflush(stderr);
    std::string const command =
        "timeout 120 gdb -p " + std::to_string(pid) +
        " -batch -nx -ex 'thread apply all bt' 2>&1 || echo '(no stacks: gdb failed or is missing)'";
    FILE* const gdb = ::popen(command.c_str(), "r");
    if (!gdb) return;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, gdb)) > 0;) std::fwrite(buffer, 1, n, stderr);
    ::pclose(gdb);
}

int awaitEnd(pid_t pid, std::string const& what, double* cpuSeconds, int limitSeconds) {
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    for (;;) {
        int status = 0;
        rusage usage{};
        pid_t const ended = ::wait4(pid, &status, WNOHANG, &usage);
        if (ended == pid) {
            if (cpuSeconds) *cpuSeconds = cpuSecondsOf(usage);
            return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
        }
        if (ended < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    showThreads(pid, what + " did not end " + std::to_string(limitSeconds) + " s after it was told to");
    ::kill(pid, SIGKILL);
    return waitExit(pid, cpuSeconds);
}

bool leakCheckerCrashedAlone(std::string const& output) {
    return output.find("Tracer caught signal") != std::string::npos &&
           output.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
           output.find("ERROR: ") == std::string::npos && output.find("runtime error:") == std::string::npos;
}

}  // namespace pav::testing::phone
