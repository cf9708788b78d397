// pavsim as a process: ten phones with both services, texts between contacts and in two groups,
// two services killed on the way; every text is accounted for and every service stops cleanly.
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/TestPaths.h"

#include <gtest/gtest.h>

namespace pav::testing {
namespace {

TEST(PavsimProcessTest, TenPhonesAccountForEveryText) {
    TempDir dir;
    std::vector<std::string> environment{"LANG=C"};
    for (char const* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TMPDIR"})
        if (char const* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    pid_t const pid =
        spawn(buildDir() + "/testing/pavsim", {"--phones", "10", "--messages", "500", "--groups", "2", "--kill", "2"},
              environment, dir.file("out"));
    int const status = waitExit(pid);
    std::string const out = readWhole(dir.file("out"));
    EXPECT_EQ(0, status) << out;
    EXPECT_NE(std::string::npos, out.find("pavsim: every text accounted for")) << out;
    EXPECT_NE(std::string::npos, out.find("texts sent                                        500")) << out;
}

}  // namespace
}  // namespace pav::testing
