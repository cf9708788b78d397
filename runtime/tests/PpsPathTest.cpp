#include "runtime/pps/Path.h"
#include "runtime/pps/exceptions.h"

#include <gtest/gtest.h>

using orv::pps::Path;

TEST(PpsPathTest, NameIsTheLastComponent) {
    Path path("/pps/services/pavcore/pav");
    EXPECT_EQ("/pps/services/pavcore/pav", path.path());
    EXPECT_EQ("pav", path.name());
}

TEST(PpsPathTest, RefusesWithTheReason) {
    struct Case {
        char const* path;
        char const* reason;
    } const cases[] = {
        {"/pps/services/", ""},
        {"/var/services/x", ""},
        {"pps/services/x", ""},
        {"", ""},
        {"x/pps/services/x", "is not absolute"},
        {"/pps/services/x?delta", "contains invalid characters"},
        {"/pps/services/x@y", "contains invalid characters"},
    };
    for (auto const& c : cases) {
        try {
            Path path(c.path);
            ADD_FAILURE() << c.path;
        } catch (orv::pps::invalid_path const& e) {
            EXPECT_EQ(c.reason, e.reason()) << c.path;
            EXPECT_EQ(std::string("orv::pps::invalid_path[\"") + c.path + "\"] " + c.reason, e.what());
        }
    }
}
