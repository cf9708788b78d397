// The group-relay table: which ORV_IM codes travel to the groups service, and from whom it takes them.
#include "protocol/qmt_proxy/groupRelay.h"

#include <gtest/gtest.h>

#include <map>

using orv::qmt_proxy::groupRelayRow;
using orv::qmt_proxy::MessageClass;
using orv::qmt_proxy::RelayOrigin;

TEST(GroupRelayTest, TheSharedGroupCodesOnlyEachWithItsOrigin) {
    std::map<std::uint32_t, RelayOrigin::type> const expected = {
        {55, RelayOrigin::Service},  {56, RelayOrigin::Server},  {96, RelayOrigin::Member},
        {101, RelayOrigin::Service}, {102, RelayOrigin::Server}, {103, RelayOrigin::Service},
        {104, RelayOrigin::Server},  {105, RelayOrigin::Server}, {106, RelayOrigin::Service},
        {107, RelayOrigin::Service}, {108, RelayOrigin::Server}, {109, RelayOrigin::Member},
    };
    // Past one byte too: a tag is read as a 32-bit number.
    for (std::uint32_t code = 0; code < 300; ++code) {
        auto const row = groupRelayRow(code);
        auto const found = expected.find(code);
        if (found == expected.end()) {
            EXPECT_EQ(nullptr, row) << code;
            continue;
        }
        ASSERT_NE(nullptr, row) << code;
        EXPECT_EQ(code, static_cast<std::uint32_t>(row->type));
        EXPECT_EQ(MessageClass::Groups, row->messageClass) << code;
        EXPECT_EQ(found->second, row->origin) << code;
    }
    EXPECT_EQ(nullptr, groupRelayRow(0x10000 + 56));
}
