#include "pavcore/core/data/exceptions.h"

#include <gtest/gtest.h>

namespace pav::data {
namespace {

TEST(DataExceptionsTest, texts) {
    EXPECT_STREQ(exception().what(), "pav::data::exception");
    EXPECT_STREQ(not_found("Can't load App for pcid=5").what(), "pav::data::not_found: Can't load App for pcid=5");
    EXPECT_STREQ(invalid_uri("pavpim://x", "why").what(), "pav::data::invalid_uri: 'pavpim://x': why");
    EXPECT_STREQ(invalid_sequence("abc").what(), "pav::data::invalid_sequence: \"abc\"");
    EXPECT_STREQ(invalid_external_id("e").what(), "pav::data::invalid_external_id: \"e\"");
    EXPECT_STREQ(invalid_remote_channel("c").what(), "pav::data::invalid_remote_channel: \"c\"");
}

TEST(DataExceptionsTest, aFailedLookupIsADatabaseError) {
    try {
        throw not_found("x");
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ(e.what(), "pav::data::not_found: x");
    }
    try {
        throw not_found("x");
    } catch (exception const&) {
        SUCCEED();
    }
    bool lookup = false;
    try {
        throw not_found("x");
    } catch (not_found const&) {
        lookup = true;
    } catch (orv::db::db_error const&) {
    }
    EXPECT_TRUE(lookup);
}

}  // namespace
}  // namespace pav::data
