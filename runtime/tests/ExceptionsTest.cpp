#include "runtime/db/exceptions.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/main/exceptions.h"
#include "runtime/os/exceptions.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>

namespace {

namespace jp = orv::json::parser;

TEST(ExceptionsTest, Texts) {
    struct Case {
        std::string what, expected;
    } cases[] = {
        {orv::os::exception().what(), "orv::os::exception"},
        {orv::os::system_error(ENOENT).what(), std::string("orv::os::system_error: ") + std::strerror(ENOENT)},
        {orv::os::no_such_user("bob").what(), "orv::os::no_such_user[bob]"},
        {orv::os::no_such_group("staff").what(), "orv::os::no_such_group[staff]"},
        {orv::main::not_found("pps.dir").what(), "orv::main::not_found: pps.dir"},
        {orv::db::db_error().what(), "orv::db::db_error"},
        {orv::db::db_null_error("x").what(), "orv::db::db_null_error: x"},
        {jp::wrong_type("not an array", "[\"a\"]").what(), "orv::json::parser::wrong_type: not an array at [\"a\"]"},
        {jp::null_value("").what(), "orv::json::parser::null_value: at root"},
        {jp::no_such_key("id", "").what(), "orv::json::parser::no_such_key: at [\"id\"]"},
        {jp::no_such_index(3, "[\"list\"]").what(), "orv::json::parser::no_such_index: at [\"list\"][3]"},
        {jp::invalid_path().what(), "orv::json::parser::invalid_path"},
    };
    for (auto const& c : cases) EXPECT_EQ(c.what, c.expected);
    EXPECT_EQ(orv::os::system_error(ENOENT).code(), 2);
    EXPECT_EQ(orv::main::not_found("k").key(), "k");
    EXPECT_EQ(jp::no_such_key("id", "").path(), "[\"id\"]");
}

TEST(ExceptionsTest, Hierarchy) {
    EXPECT_THROW(throw orv::os::no_such_user("u"), orv::os::no_such_name);
    EXPECT_THROW(throw orv::os::no_such_group("g"), orv::os::no_such_name);
    EXPECT_THROW(throw jp::no_such_key("k", ""), jp::invalid_path);
    EXPECT_THROW(throw jp::no_such_index(1, ""), jp::access_exception);
    EXPECT_THROW(throw jp::wrong_type("d", ""), jp::exception);
    EXPECT_THROW(throw orv::db::db_value_error("v"), orv::db::exception);
    try {
        throw jp::invalid_json("bad", "{}", 1);
    } catch (jp::access_exception const&) {
        FAIL() << "invalid_json is not an access error";
    } catch (jp::exception const&) {
    }
}

TEST(ExceptionsTest, JsonPositionReport) {
    std::string forty = "0123456789012345678901234567890123456789";
    EXPECT_EQ(jp::positionReport(forty, 0), "at position 0: --HERE-->0<--HERE--" + forty.substr(1, 31));
    EXPECT_EQ(jp::positionReport(forty, 40), "at position 40: " + forty.substr(8) + "<--HERE--");
    EXPECT_EQ(jp::positionReport(forty, 33), "at position 33: " + forty.substr(1, 32) + "--HERE-->3<--HERE--456789");
    EXPECT_EQ(std::string(jp::invalid_json("Unexpected character", "[1,}", 3).what()),
              "orv::json::parser::invalid_json: Unexpected character at position 3: [1,--HERE-->}<--HERE--");
}

// For the logs: where and how long, never the input's text; other errors as they are.
TEST(ExceptionsTest, JsonErrorsAsALogLineMayShowThem) {
    jp::invalid_json const parse("Unexpected character", "[\"secret\",}", 10);
    EXPECT_EQ(parse.brief(), "orv::json::parser::invalid_json: Unexpected character at position 10 of 11 bytes");
    EXPECT_EQ(jp::loggable(parse), parse.brief());
    jp::invalid_json const atEnd("Unexpected end", "[1", 9);
    EXPECT_EQ(jp::loggable(atEnd), "orv::json::parser::invalid_json: Unexpected end at position 2 of 2 bytes");
    jp::invalid_json const token("illegal scalar value \"secret\"", "[secret]", 7);
    EXPECT_EQ(jp::loggable(token), "orv::json::parser::invalid_json: illegal scalar value at position 7 of 8 bytes");
    jp::invalid_json const quote("object expected '\"'", "{a}", 1);
    EXPECT_EQ(jp::loggable(quote), "orv::json::parser::invalid_json: object expected '\"' at position 1 of 3 bytes");
    jp::wrong_type const type("not an object", "[0]");
    EXPECT_EQ(jp::loggable(type), type.what());
}

}  // namespace
