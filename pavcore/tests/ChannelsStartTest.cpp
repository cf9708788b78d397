// A running pavcore builds the channels client: the channels directory is made and orphaned
// channel directories are swept at start.
#include "testing/phone/CorePhone.h"

#include <gtest/gtest.h>
#include <boost/filesystem/operations.hpp>

#include <cstdlib>

namespace {

using pav::testing::phone::CorePhone;

TEST(ChannelsStartTest, StartSweepsOrphanedChannelDirectories) {
    namespace fs = boost::filesystem;
    // The model the channels client describes itself with, published by zeld.
    ::setenv("ZEL_DEVICE_MODEL", "Q30", 1);
    CorePhone phone;
    ::unsetenv("ZEL_DEVICE_MODEL");
    fs::path const channels = fs::path(phone.home()) / "channels";
    fs::create_directories(channels / "999");
    fs::create_directories(channels / "notanid");
    EXPECT_EQ(phone.runAndStop(), 0);
    std::string const log = phone.log();
    EXPECT_TRUE(fs::is_directory(channels)) << log;
    EXPECT_FALSE(fs::exists(channels / "999")) << log;
    EXPECT_FALSE(fs::exists(channels / "notanid")) << log;
    EXPECT_EQ(log.find("No device model for the channels client"), std::string::npos) << log;
    EXPECT_NE(log.find("pav::main::Main: Constructed"), std::string::npos);
}

}  // namespace
