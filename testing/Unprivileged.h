// Permission tests need a process that permissions stop; CI runs as root. Put
//     if (pav::testing::rerunUnprivileged()) return;
// first in such a test: as root it runs this one test again in a child under setpriv as "nobody",
// expects it to pass and returns true; in an unprivileged process it returns false and the test goes on.
#ifndef PAV_TESTING_UNPRIVILEGED_H
#define PAV_TESTING_UNPRIVILEGED_H

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace pav::testing {

inline bool rerunUnprivileged() {
    if (::geteuid() != 0) return false;
    char self[PATH_MAX] = {};
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        ADD_FAILURE() << "can't find the test program";
        return true;
    }
    auto const* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string command =
        "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX setpriv --reuid=65534 --regid=65534 "
        "--clear-groups '" +
        std::string(self) + "' --gtest_filter='" + info->test_suite_name() + "." + info->name() + "'";
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the unprivileged run failed; run it by hand: " << command;
    return true;
}

}  // namespace pav::testing

#endif
