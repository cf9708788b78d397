#include "testing/phone/Ending.h"

#include "testing/Process.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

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
    // The child's process descriptor wakes a poll when it ends: no sleep between looks.
    int const fd = int(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0 && errno == ESRCH) return -1;
    if (fd < 0) {
        std::fprintf(stderr, "no descriptor of %s (pid %d): %s; waiting for its end without a limit\n", what.c_str(),
                     int(pid), std::strerror(errno));
        return waitExit(pid, cpuSeconds);
    }
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    pollfd ending{fd, POLLIN, 0};
    int ready = 0;
    for (auto left = deadline - std::chrono::steady_clock::now(); ready == 0 && left.count() > 0;
         left = deadline - std::chrono::steady_clock::now()) {
        ready = ::poll(&ending, 1, int(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
        if (ready < 0 && errno == EINTR) ready = 0;
    }
    ::close(fd);
    if (ready == 0) {
        showThreads(pid, what + " did not end " + std::to_string(limitSeconds) + " s after it was told to");
        ::kill(pid, SIGKILL);
    }
    return waitExit(pid, cpuSeconds);
}

bool leakCheckerCrashedAlone(std::string const& output) {
    return output.find("Tracer caught signal") != std::string::npos &&
           output.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
           output.find("ERROR: ") == std::string::npos && output.find("runtime error:") == std::string::npos;
}

}  // namespace pav::testing::phone
