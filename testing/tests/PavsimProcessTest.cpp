// pavsim as a process: ten phones with both services and identity accounts, texts between contacts
// and in two groups, one service of each kind killed on the way; every text is accounted for from
// the stores, every sender holds its texts as Delivered, every pair of contacts holds one key, every
// service stops cleanly and each text's time is split into stages. Then each check of the figures is
// shown to fail on its fault, planted in a small run's stores before they are read.
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/TestPaths.h"

#include <gtest/gtest.h>

namespace pav::testing {
namespace {

struct PavsimRun {
    int status;
    std::string out;
    // The value of the table's row with that name ("<none>" when there is no such row).
    std::string row(std::string const& name) const {
        auto const at = out.find("\n" + name + "  ");
        if (at == std::string::npos) return "<none>";
        auto const start = out.find_first_not_of(' ', at + 1 + name.size());
        return out.substr(start, out.find('\n', start) - start);
    }
};

PavsimRun pavsim(std::vector<std::string> const& args) {
    TempDir dir;
    std::vector<std::string> environment{"LANG=C"};
    for (char const* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TMPDIR"})
        if (char const* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    pid_t const pid = spawn(buildDir() + "/testing/pavsim", args, environment, dir.file("out"));
    int const status = waitExit(pid);
    return PavsimRun{status, readWhole(dir.file("out"))};
}

TEST(PavsimProcessTest, TenPhonesAccountForEveryText) {
    PavsimRun const run =
        pavsim({"--phones", "10", "--messages", "500", "--groups", "2", "--kill", "4", "--profile", "0"});
    EXPECT_EQ(0, run.status) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("pavsim: every text accounted for")) << run.out;
    EXPECT_EQ("500 of 500", run.row("texts sent (in their senders' stores)")) << run.out;
    for (char const* zero : {"lost", "doubled", "out of order", "at the wrong phone, from the wrong sender or group",
                             "key-exchange failures (cores' logs)", "contacts without a key (cores' stores)",
                             "contact pairs whose keys differ (both phones' stores)", "stores that can't be read"})
        EXPECT_EQ("0", run.row(zero)) << zero << "\n" << run.out;
    for (char const* none :
         {"left not Delivered (senders' core stores)", "group messages left unsent (senders' groups stores)"})
        EXPECT_EQ("0 (0 senders)", run.row(none)) << none << "\n" << run.out;
    // The processes say they died of the kills.
    EXPECT_EQ("group member's wmgroups 1, sender's pavcore 1, receiver's pavcore 1, pavcore mid-send 1",
              run.row("kills (services that died of them)"))
        << run.out;
    // Each text's way was stamped where it went: direct texts through the server to the receiver's
    // store and back to the sender as Delivered, group texts to the receivers' stores.
    for (char const* stage : {"UI request written to sent (at the server)", "sent to relayed by the server",
                              "stored at the receiver to answered (at the server)"}) {
        std::string const figures = run.row(std::string("  ") + stage);
        EXPECT_EQ(std::string::npos, figures.find("no stamps")) << stage << "\n" << run.out;
        EXPECT_NE(std::string::npos, figures.find(" / ")) << stage << "\n" << run.out;
    }
    EXPECT_NE("<none>", run.row("slowest stage")) << run.out;
    EXPECT_NE("<none>", run.row("simulator kept up with the phones")) << run.out;
}

TEST(PavsimProcessTest, HelpIsNoFailure) {
    PavsimRun const run = pavsim({"--help"});
    EXPECT_EQ(0, run.status);
    EXPECT_NE(std::string::npos, run.out.find("usage: pavsim")) << run.out;
}

struct Planted {
    char const* fault;
    char const* row;
    char const* value;
};

class PavsimPlantedTest : public ::testing::TestWithParam<Planted> {};

TEST_P(PavsimPlantedTest, TheFiguresCatchTheFault) {
    Planted const& planted = GetParam();
    PavsimRun const run = pavsim({"--phones", "4", "--messages", "40", "--groups", "1", "--rate", "40", "--kill", "0",
                                  "--profile", "0", "--plant", planted.fault});
    EXPECT_EQ(1, run.status) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("\nplanted: " + std::string(planted.fault) + ": ")) << run.out;
    EXPECT_EQ(planted.value, run.row(planted.row)) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("pavsim: FAILED")) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PavsimPlantedTest,
    ::testing::Values(Planted{"lost", "lost", "1"}, Planted{"doubled", "doubled", "1"},
                      Planted{"reordered", "out of order", "1"},
                      Planted{"misplaced", "at the wrong phone, from the wrong sender or group", "1"},
                      Planted{"keys", "contact pairs whose keys differ (both phones' stores)", "1"},
                      Planted{"sending", "left not Delivered (senders' core stores)", "1 (1 senders)"},
                      Planted{"unsent", "group messages left unsent (senders' groups stores)", "2 (1 senders)"},
                      Planted{"unreadable", "stores that can't be read", "1"}),
    [](::testing::TestParamInfo<Planted> const& info) { return std::string(info.param.fault); });

}  // namespace
}  // namespace pav::testing
