// The open requests zeld takes: a path in the PPS namespace, options, flags and mode.
#include "platform/zeld/pps/OpenRequest.h"

#include <fcntl.h>
#include <gtest/gtest.h>

namespace {

using zel::zeld::pps::OpenRequest;
using zel::zeld::pps::parseOpenRequest;

std::string request(std::string const& path) { return "open\n" + path + "\n" + std::to_string(O_RDWR) + "\n420\n"; }

TEST(OpenRequestTest, TakesOnlyPathsInTheNamespace) {
    struct Case {
        char const* path;
        bool accepted;
    } const cases[] = {
        {"/pps/services/pavcore/pav", true},
        {"/pps/x", true},
        {"/pps/.private/tmp/app/pps/proxy", true},
        {"/pps/x/.hidden", true},
        {"/pps/x/a..b", true},
        {"/pps/../../etc/passwd", false},
        {"/pps/x/../y", false},
        {"/pps/x/./y", false},
        {"/pps/x/..", false},
        {"/pps/.", false},
        {"/pps//x", false},
        {"/pps/x/", false},
        {"/pps/", false},
        {"/pps", false},
        {"/etc/passwd", false},
        {"/tmp/pps/x", false},
        {"/tmp/home/../pps/proxy", false},
        {"relative/pps/x", false},
        {"pps/x", false},
        {"", false},
        {"/pps/x/a@b", false},
    };
    for (auto const& c : cases) {
        OpenRequest out;
        std::string const error = parseOpenRequest(request(c.path), out);
        EXPECT_EQ(c.accepted, error.empty()) << c.path << ": " << error;
        if (c.accepted) {
            EXPECT_EQ(c.path, out.path);
        }
    }
}

TEST(OpenRequestTest, ReadsOptionsFlagsAndMode) {
    OpenRequest out;
    ASSERT_EQ("", parseOpenRequest("open\n/pps/x/y?server,cred,backlog=2048,wait\n66\n384\n", out));
    EXPECT_EQ("/pps/x/y", out.path);
    EXPECT_EQ(66, out.flags);
    EXPECT_EQ(384u, out.mode);
    EXPECT_TRUE(out.server);
    EXPECT_TRUE(out.cred);
    EXPECT_FALSE(out.delta);
    EXPECT_EQ(2048u, out.backlog);
    for (char const* bad : {"open\n/pps/x?nonsense\n2\n420\n", "open\n/pps/x?backlog=x\n2\n420\n",
                            "open\n/pps/x\nrw\n420\n", "open\n/pps/x\n2\n", "read\n/pps/x\n2\n420\n"})
        EXPECT_NE("", parseOpenRequest(bad, out)) << bad;
}

}  // namespace
