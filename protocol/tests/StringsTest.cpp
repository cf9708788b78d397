#include <gtest/gtest.h>

#include <string>

#include "bytes.h"
#include "protocol/bits/exceptions.h"
#include "protocol/bits/protocol/strings.h"

namespace orv::bits::protocol {
namespace {

using pav::testing::bytes;
using pav::testing::hex;

TEST(StringsTest, DecodesBothForms) {
    struct Case {
        std::uint8_t type;
        char const* payload;
        char const* text;
    } const cases[] = {
        {0x82, "00 61 62 63", "61 62 63"},
        {0x82, "00", ""},
        {0x82, "00 C3 A9 00", "C3 A9 00"},  // taken unchanged behind the marker
        {0x02, "00", ""},
        {0x02, "", ""},
        {0x02, "E9 00", "C3 A9"},
        {0x02, "80", "E2 82 AC"},
        {0x02, "81", "C2 81"},
        {0x02, "48 69 80 00", "48 69 E2 82 AC"},
        {0x02, "9F FF 00 00", "C5 B8 C3 BF 00"},  // only one final zero is dropped
    };
    for (auto const& c : cases) {
        std::string payload = bytes(c.payload);
        std::string target = "old";
        decodeString(c.type, payload.data(), payload.size(), target);
        EXPECT_EQ(c.text, hex(target)) << c.payload;
    }
}

TEST(StringsTest, RefusesBadMarkers) {
    struct Case {
        std::uint8_t type;
        char const* payload;
        char const* what;
    } const cases[] = {
        {0x85, "", "orv::bits::protocol::invalid_string: In LTE type=133: Missing UTF-8 marker"},
        {0x82, "01 61", "orv::bits::protocol::invalid_string: In LTE type=130: Unsupported encoding marker=0x01"},
        {0xFF, "AB", "orv::bits::protocol::invalid_string: In LTE type=255: Unsupported encoding marker=0xab"},
    };
    for (auto const& c : cases) {
        std::string payload = bytes(c.payload);
        std::string target;
        try {
            decodeString(c.type, payload.data(), payload.size(), target);
            ADD_FAILURE() << c.payload;
        } catch (invalid_string const& e) {
            EXPECT_STREQ(c.what, e.what());
        }
    }
}

}  // namespace
}  // namespace orv::bits::protocol
