// PPIDs against `openssl dgst -sha256 -binary | base64`.
#include "crypto/ppid.h"
#include "crypto/tests/Shell.h"

#include <gtest/gtest.h>

namespace {

using pav::crypto::makePpid;

TEST(Ppid, MatchesOpensslDigest) {
    pav::crypto::test::Shell shell;
    ASSERT_TRUE(shell.ok());
    struct Case {
        std::string first, second;
    } const cases[] = {
        {"", ""},
        {"com.example.app", "1234"},
        {"1234", "com.example.app"},
        {std::string("a\0b", 3), "\xff\xfe"},
        {std::string(1000, 'q'), "x"},
    };
    std::string previous;
    for (const auto& c : cases) {
        shell.write("input",
                    "ORV PPID"
                    "PAV Platform" +
                        c.second + c.first);
        std::string expected;
        ASSERT_TRUE(shell.run("openssl dgst -sha256 -binary input | base64 -w0", expected));
        std::string ppid = makePpid(c.first, c.second);
        EXPECT_EQ(expected, ppid);
        EXPECT_EQ(44u, ppid.size());
        EXPECT_NE(previous, ppid);
        previous = ppid;
    }
}

}  // namespace
