#include "protocol/bits/exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BitsExceptionsTest, Texts) {
    struct Case {
        std::string what, expected;
    } cases[] = {
        {orv::bits::overflow_error(3, 4, 5).what(),
         "orv::bits::overflow_error: Can't insert arithmetic value at pos=3. The bytes required=4 exceeds the bounds "
         "of the buffer, size=5"},
        {orv::bits::underflow_error(4, 1).what(),
         "orv::bits::underflow_error: Can't extract arithmetic value from buffer. Too few bytes available=1, "
         "required=4"},
        {orv::bits::protocol::invalid_string(133, "bad").what(),
         "orv::bits::protocol::invalid_string: In LTE type=133: bad"},
    };
    for (auto const& c : cases) EXPECT_EQ(c.what, c.expected);
}

TEST(BitsExceptionsTest, Hierarchy) {
    EXPECT_THROW(throw orv::bits::invalid_tle("t"), std::runtime_error);
    // The protocol string error is not a coding-primitive error.
    try {
        throw orv::bits::protocol::invalid_string(1, "x");
    } catch (orv::bits::exception const&) {
        FAIL();
    } catch (orv::bits::protocol::exception const&) {
    }
}

}  // namespace
