// A phone's service ending: what it writes on stderr lands in its output, and only the leak
// checker's own crash at exit, with no report beside it, is taken as a clean exit. A shell script
// stands in for the service.
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/phone/Ending.h"
#include "testing/phone/Phone.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace pav::testing::phone {
namespace {

std::string const crash =
    "Tracer caught signal 11: addr=0x0 pc=0x4f2c31 sp=0x7f3a2c1fed00\n"
    "==4711==LeakSanitizer has encountered a fatal error.\n"
    "==4711==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1\n"
    "==4711==HINT: LeakSanitizer does not work under ptrace (strace, gdb, etc)\n";

struct Ending {
    char const* name;
    std::string stderrText;
    int exitCode;
    int status;
};

TEST(PhoneExitTest, OnlyTheLeakCheckersOwnCrashCountsAsACleanExit) {
    Ending const endings[] = {
        {"the leak checker's crash alone", crash, 1, 0},
        {"a leak report beside it", "==4711==ERROR: LeakSanitizer: detected memory leaks\n" + crash, 1, 1},
        {"an undefined-behaviour report beside it", "x.cpp:3:5: runtime error: signed integer overflow\n" + crash, 1,
         1},
        {"the crash with another status", crash, 2, 2},
        {"half of the crash's lines", "Tracer caught signal 11: addr=0x0\n", 1, 1},
        {"a plain failure", "", 1, 1},
    };
    TempDir dir;
    for (Ending const& ending : endings) {
        SCOPED_TRACE(ending.name);
        std::string const script = dir.file("service.sh");
        writeWhole(dir.file("stderr.txt"), ending.stderrText);
        writeWhole(script, "#!/bin/sh\necho started\ncat '" + dir.file("stderr.txt") + "' >&2\nexit " +
                               std::to_string(ending.exitCode) + "\n");
        ASSERT_EQ(0, ::chmod(script.c_str(), 0755));
        Phone::Options options;
        options.programs[Service::Core] = script;
        Phone phone(options);
        EXPECT_EQ(ending.status, phone.run(Service::Core, {}));
        EXPECT_EQ("started\n" + ending.stderrText, phone.output(Service::Core));
    }
}

// A program told to end that does not is killed past the limit, not waited for without end; one
// that ends gives its own status.
TEST(PhoneExitTest, AProgramThatDoesNotEndWhenToldIsKilledPastTheLimit) {
    TempDir dir;
    pid_t const deaf =
        spawn("/bin/sh", {"-c", "trap '' TERM; echo ready; while :; do sleep 1; done"}, {}, dir.file("deaf.out"));
    pid_t const ending = spawn("/bin/sh", {"-c", "trap 'exit 3' TERM; echo ready; while :; do sleep 1; done"}, {},
                               dir.file("ending.out"));
    // Both shells set their traps before the signal comes.
    for (std::string const out : {"deaf.out", "ending.out"})
        for (int tries = 0; readWhole(dir.file(out)) != "ready\n" && tries < 6000; ++tries) ::usleep(10000);
    ::kill(deaf, SIGTERM);
    ::kill(ending, SIGTERM);
    EXPECT_EQ(1000 + SIGKILL, awaitEnd(deaf, "the deaf shell", nullptr, 1));
    EXPECT_EQ(3, awaitEnd(ending, "the ending shell", nullptr, 60));
}

// A test program killed (its budget, a signal) while its phones and daemons run: what it started
// ends with it, not left running, orphaned.
TEST(PhoneExitTest, WhatAKilledTestStartedEndsWithIt) {
    int fds[2];
    ASSERT_EQ(0, ::pipe(fds));
    pid_t const test = ::fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        ::close(fds[0]);
        // A service of the kit's, and a daemon.
        pid_t const service = spawn("/bin/sleep", {"300"}, {}, "/dev/null");
        pav::testing::ZeldProcess zeld;
        pid_t const started[] = {service, zeld.pid()};
        if (::write(fds[1], started, sizeof started) != ssize_t(sizeof started)) _exit(1);
        ::pause();
        _exit(0);
    }
    ::close(fds[1]);
    pid_t started[2] = {0, 0};
    ASSERT_EQ(ssize_t(sizeof started), ::read(fds[0], started, sizeof started));
    ::close(fds[0]);
    ASSERT_EQ(0, ::kill(test, SIGKILL));
    waitExit(test);
    // Each ends (its descriptor turns readable), or is gone already.
    for (pid_t pid : started) {
        int const process = int(::syscall(SYS_pidfd_open, pid, 0));
        if (process < 0 && errno == ESRCH) continue;
        ASSERT_GE(process, 0) << std::strerror(errno);
        pollfd ends{process, POLLIN, 0};
        EXPECT_EQ(1, ::poll(&ends, 1, 60000)) << pid << " still runs";
        if (ends.revents == 0) ::kill(pid, SIGKILL);
        ::close(process);
    }
}

}  // namespace
}  // namespace pav::testing::phone
