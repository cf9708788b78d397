#include <gtest/gtest.h>

#include <string>

#include "TestMessages.h"
#include "bytes.h"
#include "protocol/orv_im/PlatformInfo.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/PluginInfoCommand.h"
#include "protocol/orv_im/PluginInfoCommandResponse.h"
#include "protocol/orv_im/PluginState.h"
#include "protocol/orv_im/exceptions.h"
#include "readWrite.h"

namespace orv::orv_im {
namespace {

using pav::testing::bytes;
using pav::testing::hex;
using pav::testing::printed;
using pav::testing::readAll;
using pav::testing::tle;
using pav::testing::written;

TEST(PluginRecordsTest, PluginInfoWithTheRequiredFieldsOnly) {
    PluginInfo info(1, 300);
    EXPECT_EQ("00 01 01 01 00 02 02 82 2C", written(info));
    auto back = readAll<PluginInfo>(bytes("00 01 01 01 00 02 02 82 2C"));
    EXPECT_EQ(1, back->pcid());
    EXPECT_EQ(300, back->appInstId());
    EXPECT_FALSE(back->appName());
    EXPECT_FALSE(back->blocked());

    // first in a message, under tag 127, whatever the constructor order
    test::TestAll all(false, 0, "", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                      std::make_unique<PluginInfo>(1, 300));
    EXPECT_EQ("63 1E 00 09 7F 00 01 01 01 00 02 02 82 2C 00 01 01 00 00 04 05 00 00 00 00 00 01 09 00 00 00 00",
              written(all));
}

TEST(PluginRecordsTest, PluginInfoOptionalFields) {
    PluginInfo info(5, 6, std::string("store"), {}, std::string(""), {}, std::string(""), {}, true, 2);
    EXPECT_EQ(
        "00 01 01 05 00 01 02 06 00 06 83 00 73 74 6F 72 65 00 01 05 00 00 00 07 00 01 09 01 00 04 0A 00 00 00 02",
        written(info));
    auto back = readAll<PluginInfo>(bytes(written(info).c_str()));
    EXPECT_EQ("store", *back->bazaarlyId());
    EXPECT_EQ("", *back->appName()) << "a present empty string stays present";
    EXPECT_FALSE(back->ppid()) << "a zero-length optional bytes field reads back absent";
    EXPECT_TRUE(*back->blocked());
    EXPECT_EQ(2, *back->platformVersion());
    EXPECT_EQ(written(info).substr(0, 18 * 3), written(*back).substr(0, 18 * 3));

    // ppid only under its plain tag
    auto skipped = readAll<PluginInfo>(bytes("00 01 01 05 00 01 02 06 00 02 87 AA BB"));
    EXPECT_FALSE(skipped->ppid());
    auto kept = readAll<PluginInfo>(bytes("00 01 01 05 00 01 02 06 00 02 07 AA BB"));
    EXPECT_EQ(bytes("AA BB"), *kept->ppid());
}

TEST(PluginRecordsTest, MissingPluginFieldMakesTheMessageUnreadable) {
    std::string input = tle(99, "00 04 7F 00 01 01 01 | 00 01 01 00 | 00 04 05 00 00 00 00 | 00 01 09 00 | 00 00 00");
    char const* position = input.data();
    try {
        test::TestAll all(position, input.data() + input.size());
        FAIL();
    } catch (invalid_message const& e) {
        EXPECT_STREQ("orv::orv_im::invalid_message: PluginInfo missing required field(s): appInstId", e.what());
    }
}

TEST(PluginRecordsTest, PluginStateCommandsAndPlatformInfo) {
    PluginState state(1);
    EXPECT_EQ("00 01 02 01", written(state));
    EXPECT_EQ(nullptr, readAll<PluginState>(bytes("00 01 02 01"))->pluginInfo());
    PluginState withInfo(0, std::make_unique<PluginInfo>(1, 2));
    EXPECT_EQ("00 08 01 00 01 01 01 00 01 02 02 00 01 02 00", written(withInfo));
    EXPECT_EQ(2, readAll<PluginState>(bytes(written(withInfo).c_str()))->pluginInfo()->appInstId());

    PluginInfoCommand command(9, 1, 2, static_cast<ControlRequestCommand::type>(3));
    auto commandBack = readAll<PluginInfoCommand>(bytes(written(command).c_str()));
    EXPECT_EQ(3, *commandBack->blockCommand());
    EXPECT_EQ("{\n  requestId: 9\n  pcid: 1\n  appInstId: 2\n  blockCommand: *unknown* [code=3]\n}",
              printed(*commandBack));

    PluginInfoCommandResponse response(9, 1, 2, PluginResultCode::PluginNotFound);
    EXPECT_EQ("{\n  requestId: 9\n  pcid: 1\n  appInstId: 2\n  resultCode: PluginNotFound\n}", printed(response));
    try {
        readAll<PluginInfoCommandResponse>(bytes("00 01 02 01"));
        FAIL();
    } catch (invalid_message const& e) {
        EXPECT_STREQ(
            "orv::orv_im::invalid_message: PluginInfoCommandResponse missing required field(s): requestId "
            "appInstId resultCode",
            e.what());
    }

    PlatformInfo info(PlatformCapability::BucketThrottling, {}, {}, {}, {}, {}, 60);
    EXPECT_EQ("00 04 01 00 00 00 02 00 04 07 00 00 00 3C", written(info));
    EXPECT_EQ(written(info), written(*readAll<PlatformInfo>(bytes("00 04 07 00 00 00 3C 00 04 01 00 00 00 02"))));
    EXPECT_EQ("{\n  capabilities: BucketThrottling\n  dynamicDataCollectionInterval: 60\n}", printed(info));
}

}  // namespace
}  // namespace orv::orv_im
