#include "pavcore/core/data/ChannelComment.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/json/Array.h"

#include <gtest/gtest.h>

namespace pav::data {
namespace {

std::string element(ChannelComment const& comment) {
    std::string out;
    {
        orv::json::Array elements(out);
        comment.writeJson(elements);
    }
    return out;
}

TEST(ChannelCommentTest, writesItsElement) {
    ChannelComment const byUser("c1", "Nice", "Ann", Uri(Uri::Type::User, 5LL), false, 1234, 1300);
    EXPECT_EQ(byUser.id(), "000000000001234 c1");
    EXPECT_EQ(element(byUser),
              "[{\"id\":\"000000000001234 c1\",\"externalId\":\"c1\",\"content\":\"Nice\","
              "\"displayName\":\"Ann\",\"userUri\":\"pavpim://user/id/5\",\"byOwner\":false,"
              "\"timePosted\":\"1234\",\"timeUpdated\":\"1300\"}]");
    ChannelComment const byOwner("c2", "x", "Owner", boost::none, true, 1, 2);
    EXPECT_EQ(element(byOwner),
              "[{\"id\":\"000000000000001 c2\",\"externalId\":\"c2\",\"content\":\"x\","
              "\"displayName\":\"Owner\",\"byOwner\":true,\"timePosted\":\"1\",\"timeUpdated\":\"2\"}]");
    EXPECT_THROW(ChannelComment("a b", "x", "y", boost::none, false, 1, 1), invalid_external_id);
}

TEST(ChannelCommentTest, listIds) {
    std::string const listId = ChannelComment::makeCommentListId("Chan", "post-1");
    EXPECT_EQ(listId, "pavpim://channel/ex/Chan post-1");
    std::string channel;
    std::string post;
    ASSERT_TRUE(ChannelComment::parseCommentListId(listId, channel, post));
    EXPECT_EQ(channel, "Chan");
    EXPECT_EQ(post, "post-1");

    for (char const* bad : {"pavpim://channel/id/4 p", "pavpim://user/id/4 p", "junk p", " pavpim://channel/ex/C p",
                            "pavpim://channel/ex/C p q", "pavpim://channel/ex/C", "a ", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ChannelComment::parseCommentListId(bad, channel, post));
    }
}

}  // namespace
}  // namespace pav::data
