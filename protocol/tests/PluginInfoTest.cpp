#include <gtest/gtest.h>

#include <sstream>

#include "protocol/orv_im/PluginInfo.h"

namespace orv::orv_im {
namespace {

TEST(PluginInfoTest, WritesTheTwoRequiredFields) {
    PluginInfo info(1, 300);
    std::string bytes;
    info.serialize(bytes);
    EXPECT_EQ(std::string("\x00\x01\x01\x01\x00\x02\x02\x82\x2c", 9), bytes);
}

}  // namespace
}  // namespace orv::orv_im
