// Channel posts, their comments and the channel error reports: read over a base record and written
// again (times back in milliseconds, "hyped" included), image choice, order and equality.
#include "iface/tests/support.h"
#include "libpav/tests/RecordTable.h"
#include "pav/ChannelPost.h"
#include "pav/ChannelPostComment.h"
#include "pav/ChannelPostCommentError.h"
#include "pav/ChannelSubscriptionError.h"
#include "pav/ChannelUnsubscribeError.h"
#include "pav/JsonAdapter.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

#include <algorithm>
#include <functional>
#include <map>

namespace pav {
namespace {

using test::expectRoundTrip;
using test::JsonText;
using test::readOverBase;

const std::map<QString, std::function<QString(const QString&, const QString&)>> readers = {
    {"post", readOverBase<ChannelPost>},
    {"comment", readOverBase<ChannelPostComment>},
    {"subscriptionError", readOverBase<ChannelSubscriptionError>},
    {"unsubscribeError", readOverBase<ChannelUnsubscribeError>},
    {"postCommentError", readOverBase<ChannelPostCommentError>},
};

// As the core writes a post.
const char* const post =
    R"({"id":"0001700000000000-abc","externalId":"abc","channelUri":"pavpim://channel/ex/C1","title":"T","content":"c","images":[{"url":"u400","width":400,"height":300},{"url":"u100","width":100,"height":75}],"timePosted":"1700000000123","timeUpdated":"1700000001999","likeCount":"3","readCount":"10","commentCount":"2","isRead":true,"hyped":true})";
const char* const written =
    R"({"id":"0001700000000000-abc","content":"c","title":"T","images":[{"url":"u100","width":100,"height":75},{"url":"u400","width":400,"height":300}],"likeCount":3,"readCount":10,"commentCount":2,"isRead":true,"timePosted":"1700000000000","timeUpdated":"1700000001000","channelUri":"pavpim://channel/ex/C1","hyped":true})";

struct Row {
    const char* record;
    const char* base;
    const char* element;
    // The whole written object when it is "{...}", else a piece of it.
    const char* written;
};

const Row rows[] = {
    {"post", "", post, written},
    {"post", post, R"({"id":"0001700000000000-abc"})", written},
    {"post", "", "{}",
     R"({"id":"","content":"","title":"","images":[],"likeCount":0,"readCount":0,"commentCount":0,"isRead":false,"timePosted":"0","timeUpdated":"0","channelUri":"","hyped":false})"},
    {"post", post, R"({"images":[]})", R"("title":"T","images":[],"likeCount":3)"},
    {"post", post, R"({"images":"none"})", R"("images":[{"url":"u100")"},
    {"post", post, R"({"likeCount":"","readCount":"12","commentCount":7})",
     R"("likeCount":3,"readCount":12,"commentCount":7)"},
    {"post", "", R"({"timePosted":"999"})", R"("timePosted":"0")"},
    {"post", post, R"({"timeUpdated":"5000"})", R"("timePosted":"1700000000000","timeUpdated":"5000")"},
    {"post", post, R"({"hyped":false,"isRead":false})", R"("isRead":false,)"},
    {"comment", "",
     R"({"id":"c1","externalId":"e","content":"hi","displayName":"D","userUri":"u","byOwner":true,"timePosted":"2000","timeUpdated":"3999"})",
     R"({"id":"c1","postId":"","content":"hi","userUri":"u","displayName":"D","byOwner":true,"timePosted":"2000","timeUpdated":"3000"})"},
    {"comment", R"({"id":"c1","timePosted":"2000"})", R"({"timeUpdated":"4000"})",
     R"("timePosted":"2000","timeUpdated":"4000")"},
    {"subscriptionError", "", R"({"error":"ChannelIsOwned","cookie":"k"})",
     R"({"error":"ChannelIsOwned","cookie":"k"})"},
    {"subscriptionError", "", R"({"error":"AlreadyUnsubscribed"})", R"({"error":"Unknown","cookie":""})"},
    {"unsubscribeError", "", R"({"error":"AlreadyUnsubscribed"})", R"({"error":"AlreadyUnsubscribed","cookie":""})"},
    {"unsubscribeError", "", R"({"error":"ChannelIsOwned","cookie":"k"})", R"({"error":"Unknown","cookie":"k"})"},
    {"postCommentError", "", R"({"error":"CommentsNotAllowed"})", R"({"error":"CommentsNotAllowed","cookie":""})"},
    {"postCommentError", "", R"({"error":3})", R"({"error":"Unknown","cookie":""})"},
};

TEST(ChannelPostJsonTest, ReadOverABaseAndWrittenAgain) {
    for (const Row& row : rows) {
        const QString text = readers.at(row.record)(row.base, row.element);
        const QString piece = row.written;
        if (piece.startsWith('{') && piece.endsWith('}'))
            EXPECT_EQ(text, piece) << row.record << " " << row.element;
        else
            EXPECT_TRUE(text.contains(piece))
                << row.element << ": " << text.toStdString() << "\n  lacks " << row.written;
    }
}

TEST(ChannelPostJsonTest, WrittenAndReadBackIsEqual) {
    expectRoundTrip<ChannelPost>(post);
    expectRoundTrip<ChannelPostComment>(R"({"id":"c1","postId":"p","byOwner":true,"timePosted":"2000"})");
    ChannelSubscriptionError own(SubscriptionError::ChannelIsOwned);
    EXPECT_EQ(own.error(), SubscriptionError::ChannelIsOwned);
    EXPECT_EQ(own.cookie(), "");
    EXPECT_EQ(ChannelSubscriptionError().error(), SubscriptionError::Unknown);
    ChannelSubscriptionError read;
    fromJson(read, JsonText(R"({"error":"ChannelIsOwned"})").element());
    EXPECT_EQ(int(read.error()), 3);
}

TEST(ChannelPostJsonTest, ImagesOrderAndEquality) {
    ChannelPost p;
    EXPECT_EQ(p.imageUrlForSize(100), "");
    EXPECT_EQ(p.largestImageUrl(), "");
    p.setImages({{"u400", 400, 1}, {"u100", 100, 1}, {"u200", 200, 1}});
    EXPECT_EQ(p.images().first().url(), "u100");
    const std::pair<int, const char*> choices[] = {
        {300, "u200"}, {50, "u100"}, {1000, "u400"}, {200, "u100"}, {201, "u200"}};
    for (const auto& choice : choices) EXPECT_EQ(p.imageUrlForSize(choice.first), choice.second) << choice.first;
    EXPECT_EQ(p.largestImageUrl(), "u400");

    ChannelPost a;
    fromJson(a, JsonText(post).element());
    ChannelPost b = a;
    EXPECT_EQ(a, b);
    b.setTimeUpdated(a.timeUpdated() + 1);
    EXPECT_NE(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    ChannelPost nine, ten;
    fromJson(nine, JsonText(R"({"id":"9"})").element());
    fromJson(ten, JsonText(R"({"id":"10"})").element());
    QList<ChannelPost> posts{ten, nine};
    std::sort(posts.begin(), posts.end());
    EXPECT_EQ(posts.first().id(), "9");

    ChannelPostComment c1, c2;
    fromJson(c1, JsonText(R"({"id":"1"})").element());
    fromJson(c2, JsonText(R"({"id":"2"})").element());
    EXPECT_TRUE(c2 < c1);
    EXPECT_EQ(QSet<ChannelPostComment>({c1, c1, c2}).size(), 2);

    const auto adapter = StructJsonAdapter<ChannelPost, QString>::create("id");
    EXPECT_EQ(adapter->keyFromJson(JsonText(post).element()), "0001700000000000-abc");
    EXPECT_EQ(adapter->fromJson(JsonText(R"({"likeCount":"4"})").element(), a).title(), "T");
}

}  // namespace
}  // namespace pav
