#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/RemovedListUri.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/json/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pav::data {
namespace {

std::string uriError(std::string const& text) {
    try {
        Uri::parse(text);
    } catch (invalid_uri const& e) {
        return e.what();
    }
    return "parsed";
}

TEST(UriTest, parsesEveryType) {
    struct Case {
        char const* text;
        Uri::Type::type type;
        char const* value;
        char const* name;
    };
    Case const cases[] = {
        {"pavpim://user/id/5", Uri::Type::User, "5", "User"},
        {"pavpim://user/regid/123", Uri::Type::UserRegId, "123", "UserRegId"},
        {"pavpim://conversation/abc-1", Uri::Type::Conversation, "abc-1", "Conversation"},
        {"pavpim://platform/download/7", Uri::Type::DownloadInvitation, "7", "DownloadInvitation"},
        {"pavpim://app/pcid/99", Uri::Type::Application, "99", "Application"},
        {"pavpim://profile/item/1", Uri::Type::ProfileAppBoxItem, "1", "ProfileAppBoxItem"},
        {"pavpim://contact/item/2", Uri::Type::ContactAppBoxItem, "2", "ContactAppBoxItem"},
        {"pavpim://profile/box/3", Uri::Type::ProfileAppBox, "3", "ProfileAppBox"},
        {"pavpim://contact/box/4", Uri::Type::ContactAppBox, "4", "ContactAppBox"},
        {"pavpim://channel/ex/C0FFEE", Uri::Type::ChannelExternal, "C0FFEE", "ChannelExternal"},
        {"pavpim://channel/id/12", Uri::Type::ChannelInternal, "12", "ChannelInternal"},
        {"pavpim://stream/core/s:1", Uri::Type::CoreStream, "s:1", "CoreStream"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        Uri const uri(c.text, c.type);
        EXPECT_EQ(uri.type(), c.type);
        EXPECT_EQ(uri.value(), c.value);
        EXPECT_EQ(uri.text(), c.text);
        EXPECT_EQ(Uri(c.type, std::string(c.value)).text(), c.text);
        std::ostringstream name;
        name << c.type;
        EXPECT_EQ(name.str(), c.name);
    }
}

TEST(UriTest, refusesMalformedTexts) {
    struct Case {
        char const* text;
        char const* reason;
    };
    Case const cases[] = {
        {"pavpim://user/id", "unknown type=user"},
        {"pavpim://user/id/", "value is empty"},
        {"pavpim://conversation", "couldn't find '/' between type and value"},
        {"pavpim://x", "expected at least 12 characters and 'pavpim://' prefix"},
        {"", "expected at least 12 characters and 'pavpim://' prefix"},
        {"PAVPIM://user/id/5", "expected at least 12 characters and 'pavpim://' prefix"},
        {"pavpim:/user/id/5", "expected at least 12 characters and 'pavpim://' prefix"},
        {"pavpim://users/id/5", "unknown type=users/id"},
        {"pavpim://User/id/5", "unknown type=User/id"},
        {"pavpim:///5/6", "unknown type=/5"},
        {"pavpim://user/id/5/6", "unknown type=user/id/5"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(uriError(c.text), std::string("pav::data::invalid_uri: '") + c.text + "': " + c.reason);
    }
}

TEST(UriTest, checksTheExpectedType) {
    EXPECT_NO_THROW(Uri("pavpim://user/id/abc", Uri::Type::User));
    try {
        Uri("pavpim://user/id/5", Uri::Type::Conversation);
        FAIL();
    } catch (invalid_uri const& e) {
        EXPECT_STREQ(
            e.what(),
            "pav::data::invalid_uri: 'pavpim://user/id/5': incorrect type, expected=Conversation, received=User");
    }
}

TEST(UriTest, integerValues) {
    EXPECT_EQ(Uri("pavpim://user/id/5", Uri::Type::User).intValue(), 5);
    EXPECT_EQ(Uri(Uri::Type::User, -3LL).text(), "pavpim://user/id/-3");
    EXPECT_EQ(Uri(Uri::Type::User, -3LL).intValue(), -3);
    EXPECT_EQ(Uri(Uri::Type::User, std::string("+12")).intValue(), 12);
    EXPECT_EQ(Uri(Uri::Type::User, std::string("9223372036854775807")).intValue(), 9223372036854775807LL);
    EXPECT_EQ(Uri(Uri::Type::Application, 77LL).pcid(), 77);
    for (char const* bad : {"abc", "", "-", "+", " 5", "5 ", "0x10", "9223372036854775808", "1.5"}) {
        SCOPED_TRACE(bad);
        Uri const uri(Uri::Type::User, std::string(bad));
        try {
            uri.intValue();
            FAIL();
        } catch (invalid_uri const& e) {
            EXPECT_EQ(std::string(e.what()),
                      "pav::data::invalid_uri: '" + uri.text() + "': invalid integer value for type=User");
        }
    }
    try {
        Uri(Uri::Type::User, 5LL).pcid();
        FAIL();
    } catch (invalid_uri const& e) {
        EXPECT_STREQ(e.what(),
                     "pav::data::invalid_uri: 'pavpim://user/id/5': invalid type=User for pcid, must be Application");
    }
}

TEST(UriTest, unknownType) {
    EXPECT_EQ(Uri(Uri::Type::Unknown, 7LL).text(), "pavpim:///7");
    EXPECT_EQ(Uri().text(), "");
    EXPECT_EQ(Uri(static_cast<Uri::Type::type>(40), 7LL).text(), "pavpim:///7");
    std::ostringstream name;
    name << static_cast<Uri::Type::type>(40);
    EXPECT_EQ(name.str(), "*unknown* [code=40]");
}

TEST(UriTest, streams) {
    std::istringstream in("pavpim://conversation/9 bogus pavpim://user/id/1");
    Uri uri;
    EXPECT_TRUE(in >> uri);
    EXPECT_EQ(uri.text(), "pavpim://conversation/9");
    EXPECT_FALSE(in >> uri);
    EXPECT_EQ(uri.text(), "pavpim://conversation/9");
    std::ostringstream out;
    out << uri;
    EXPECT_EQ(out.str(), "pavpim://conversation/9");
}

TEST(UriTest, fromJsonMember) {
    orv::json::parser::Object const request(
        R"({"uri":"pavpim://user/id/5","number":5,"null":null,"object":{},"array":[]})");
    EXPECT_EQ(Uri(request, "uri", Uri::Type::User).intValue(), 5);
    for (char const* key : {"number", "null", "object", "array", "missing"}) {
        SCOPED_TRACE(key);
        try {
            Uri(request, key, Uri::Type::User);
            FAIL();
        } catch (invalid_uri const& e) {
            EXPECT_EQ(std::string(e.what()).rfind("pav::data::invalid_uri: '': can't parse uri from json: ", 0), 0u)
                << e.what();
        }
    }
    try {
        Uri(request, "uri", Uri::Type::Conversation);
        FAIL();
    } catch (invalid_uri const& e) {
        EXPECT_NE(std::string(e.what()).find("incorrect type"), std::string::npos);
    }
}

TEST(UriTest, fromJsonValue) {
    orv::json::parser::Value const good("\"pavpim://app/pcid/3\"");
    EXPECT_EQ(Uri::fromJson(good).pcid(), 3);
    for (char const* text : {"\"pavpim://app/pcid/3 x\"", "\"nonsense\"", "[]", "\"\""}) {
        SCOPED_TRACE(text);
        orv::json::parser::Value const bad(text);
        EXPECT_THROW(Uri::fromJson(bad), orv::json::parser::wrong_type);
    }
}

TEST(UriTest, removedElements) {
    std::string out;
    {
        orv::json::Array elements(out);
        RemovedUri("contactUri", Uri(Uri::Type::User, 4LL)).writeJson(elements);
        RemovedId(42, true).writeJson(elements);
        RemovedId(42, false).writeJson(elements);
        RemovedListUri(9, RemovedUri("uri", Uri(Uri::Type::ProfileAppBoxItem, 1LL))).writeJson(elements);
        RemovedUri("uri", Uri()).writeJson(elements);
        RemovedUri("k\"ey", Uri(Uri::Type::Conversation, std::string("a\"b"))).writeJson(elements);
    }
    EXPECT_EQ(out, R"([{"contactUri":"pavpim://user/id/4"},{"id":42},{"id":"42"},{"uri":"pavpim://profile/item/1"},)"
                   R"({"uri":null},{"k\"ey":"pavpim://conversation/a\"b"}])");
    std::ostringstream printed;
    printed << RemovedListUri(9, RemovedUri("uri", Uri(Uri::Type::ProfileAppBoxItem, 1LL)));
    EXPECT_EQ(printed.str(), "pav::data::RemovedListUri[ListId=9, RemovedUri=pavpim://profile/item/1]");
}

}  // namespace
}  // namespace pav::data
