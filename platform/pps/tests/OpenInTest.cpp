// Two daemons in one process: an open through a runtime folder reaches that folder's daemon,
// whatever the variable names at the time.
#include "platform/pps/client.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <cerrno>

TEST(OpenInTest, ReachesTheDaemonOfTheFolderGiven) {
    pav::testing::ZeldProcess one;
    pav::testing::ZeldProcess two;
    one.use();
    pav::testing::RawPeer onlyOnOne("/pps/x/here", O_RDWR | O_CREAT);
    ASSERT_TRUE(onlyOnOne.ok());

    two.use();
    EXPECT_EQ(-1, zel::pps::open("/pps/x/here", O_RDONLY));
    EXPECT_EQ(ENOENT, errno);
    int const fd = zel::pps::openIn(one.folder(), "/pps/x/here", O_RDONLY);
    ASSERT_LE(0, fd);
    ::close(fd);

    bool reached = true;
    EXPECT_EQ(-1, zel::pps::openIn(one.folder() + "/none", "/pps/x/here", O_RDONLY, 0, &reached));
    EXPECT_EQ(ECONNREFUSED, errno);
    EXPECT_FALSE(reached);
}
