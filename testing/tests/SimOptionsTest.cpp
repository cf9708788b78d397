// pavsim's command line.
#include "testing/sim/Options.h"

#include "testing/Process.h"
#include "testing/TestPaths.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pav::testing::sim {
namespace {

TEST(SimOptionsTest, ArgumentsGiveTheRun) {
    Options const options =
        parseOptions({"--phones", "100", "--messages", "10000", "--groups", "10", "--rate", "12.5", "--kill", "10",
                      "--seed", "7", "--timeout", "900", "--profile", "0", "--plant", "reordered"});
    EXPECT_EQ(100u, options.phones);
    EXPECT_EQ(10000u, options.messages);
    EXPECT_EQ(10u, options.groups);
    EXPECT_EQ(12.5, options.rate);
    EXPECT_EQ(10u, options.kills);
    EXPECT_EQ(7u, options.seed);
    EXPECT_EQ(900u, options.timeoutSeconds);
    EXPECT_EQ(0, options.profileSeconds);
    EXPECT_EQ("reordered", options.plant);
    EXPECT_FALSE(options.help);
    // By default a profile, no fault.
    EXPECT_EQ(10, parseOptions({}).profileSeconds);
    EXPECT_EQ("", parseOptions({}).plant);
}

TEST(SimOptionsTest, HelpIsAnAnswerNotAnError) {
    for (char const* asked : {"--help", "-h"}) {
        EXPECT_TRUE(parseOptions({asked}).help) << asked;
        EXPECT_TRUE(parseOptions({"--phones", "4", asked, "--colour"}).help) << asked;
    }
}

// scripts/simulate answers --help without building pavsim, so its help carries pavsim's options:
// they must be these.
TEST(SimOptionsTest, TheScriptsHelpShowsTheseOptions) {
    for (char const* asked : {"--help", "-h"}) {
        std::string const help = runProgram({sourceDir() + "/scripts/simulate", asked});
        EXPECT_NE(std::string::npos, help.find(std::string(usage) + "\n")) << asked << "\n" << help;
    }
}

TEST(SimOptionsTest, BadArgumentsAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        char const* reason;
    } const cases[] = {
        {{"--phones", "1"}, "--phones is 2 at least"},
        {{"--phones", "2", "--groups", "1"}, "groups need 3 phones at least"},
        {{"--phones", "ten"}, "--phones takes a whole number, not \"ten\""},
        {{"--phones", "-3"}, "--phones takes a whole number"},
        {{"--phones", "1001"}, "--phones is at most 1000"},
        {{"--rate", "0"}, "--rate takes a number of messages per second above 0"},
        {{"--rate", "5x"}, "--rate takes a number"},
        {{"--messages"}, "--messages needs a value"},
        {{"--colour", "red"}, "unknown option --colour"},
        {{"--plant", "gremlins"}, "--plant takes a fault of the list, not \"gremlins\""},
        {{"--profile", "1.5"}, "--profile takes a whole number"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.reason);
        try {
            parseOptions(c.args);
            ADD_FAILURE() << "accepted";
        } catch (std::invalid_argument const& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.reason)) << e.what();
        }
    }
}

}  // namespace
}  // namespace pav::testing::sim
