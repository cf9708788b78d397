// pavsim as a process: ten phones with both services and identity accounts, texts between contacts
// and in two groups, one service of each kind killed on the way; every text is accounted for, every
// sender holds its texts as Delivered, every key exchange succeeded and every service stops cleanly.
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
        spawn(buildDir() + "/testing/pavsim", {"--phones", "10", "--messages", "500", "--groups", "2", "--kill", "4"},
              environment, dir.file("out"));
    int const status = waitExit(pid);
    std::string const out = readWhole(dir.file("out"));
    EXPECT_EQ(0, status) << out;
    EXPECT_NE(std::string::npos, out.find("pavsim: every text accounted for")) << out;
    auto const row = [&out](std::string const& name) {
        auto const at = out.find("\n" + name + "  ");
        if (at == std::string::npos) return std::string("<none>");
        auto const start = out.find_first_not_of(' ', at + 1 + name.size());
        return out.substr(start, out.find('\n', start) - start);
    };
    EXPECT_EQ("500", row("texts sent")) << out;
    for (char const* zero : {"lost", "doubled", "out of order", "key-exchange failures (cores' logs)",
                             "contacts without a key (cores' stores)"})
        EXPECT_EQ("0", row(zero)) << zero << "\n" << out;
    EXPECT_EQ("0 (0 senders)", row("left Sending (not Delivered in the sender's store)")) << out;
    EXPECT_EQ("group member's wmgroups 1, sender's pavcore 1, receiver's pavcore 1, pavcore mid-send 1", row("kills"))
        << out;
}

}  // namespace
}  // namespace pav::testing
