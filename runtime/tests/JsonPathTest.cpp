#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

#include <gtest/gtest.h>

namespace p = orv::json::parser;

TEST(JsonPathTest, PathsNameEveryStepFromTheRoot) {
    p::Value v("{\"x\":{\"list\":[0,{\"k\\\"q\":[true]}]}}");
    auto const& deep = v.asObject().get("x").asObject().get("list").asArray()[1].asObject().get("k\"q").asArray()[0];
    EXPECT_EQ("[\"x\"][\"list\"][1][\"k\\\"q\"][0]", deep.path());
    EXPECT_EQ("", v.path());
    EXPECT_EQ(nullptr, v.parent());
    EXPECT_EQ(&v, v.asObject().get("x").parent());
}

TEST(JsonPathTest, AccessErrorsCarryPaths) {
    p::Value v("{\"x\":{\"a\":1},\"arr\":[1,2],\"k\\\"q\":{}}");
    auto const& root = v.asObject();
    try {
        root.get("x").asObject().get("b");
        ADD_FAILURE();
    } catch (p::no_such_key const& e) {
        EXPECT_STREQ("orv::json::parser::no_such_key: at [\"x\"][\"b\"]", e.what());
        EXPECT_EQ("[\"x\"][\"b\"]", e.path());
    }
    try {
        root.get("k\"q").asObject().get("m\"n");
        ADD_FAILURE();
    } catch (p::invalid_path const& e) {
        // The object's path escaped, the missing key as passed.
        EXPECT_STREQ("orv::json::parser::no_such_key: at [\"k\\\"q\"][\"m\"n\"]", e.what());
    }
    try {
        root.get("missing");
        ADD_FAILURE();
    } catch (p::no_such_key const& e) {
        EXPECT_STREQ("orv::json::parser::no_such_key: at [\"missing\"]", e.what());
    }
    try {
        root.get("arr").asArray().at(3);
        ADD_FAILURE();
    } catch (p::no_such_index const& e) {
        EXPECT_STREQ("orv::json::parser::no_such_index: at [\"arr\"][3]", e.what());
    }
    try {
        root.get("x").asObject().get("a").asArray();
        ADD_FAILURE();
    } catch (p::wrong_type const& e) {
        EXPECT_STREQ("orv::json::parser::wrong_type: not an array at [\"x\"][\"a\"]", e.what());
    }
    try {
        root.get("arr").asArray()[1].asScalar().asBool();
        ADD_FAILURE();
    } catch (p::access_exception const& e) {
        EXPECT_STREQ("orv::json::parser::wrong_type: scalar type is Number at [\"arr\"][1]", e.what());
    }
    try {
        root.get("arr").asString();
        ADD_FAILURE();
    } catch (p::wrong_type const& e) {
        EXPECT_STREQ("orv::json::parser::wrong_type: not a scalar at [\"arr\"]", e.what());
    }
}

TEST(JsonPathTest, NavigationOnTheRoot) {
    p::Value array("[1,2]");
    try {
        array.asObject();
        ADD_FAILURE();
    } catch (p::wrong_type const& e) {
        EXPECT_STREQ("orv::json::parser::wrong_type: not an object at root", e.what());
    }
    EXPECT_THROW(array.asScalar(), p::wrong_type);
    p::Value scalar("1");
    EXPECT_THROW(scalar.asArray(), p::wrong_type);
    EXPECT_THROW(scalar.asString(), p::wrong_type);
    p::Value null("null");
    EXPECT_THROW(null.asString(), p::null_value);
    try {
        array.asArray().at(3);
        ADD_FAILURE();
    } catch (p::no_such_index const& e) {
        EXPECT_STREQ("orv::json::parser::no_such_index: at [3]", e.what());
    }
}

TEST(JsonPathTest, ExceptionFamilies) {
    p::Value v("{}");
    EXPECT_THROW(v.asObject().get("a"), p::invalid_path);
    EXPECT_THROW(v.asObject().get("a"), p::access_exception);
    EXPECT_THROW(v.asArray(), p::access_exception);
    EXPECT_THROW(p::Value("{"), p::exception);
    try {
        p::Value("{");
    } catch (p::access_exception const&) {
        ADD_FAILURE();
    } catch (p::invalid_json const&) {
    }
}
