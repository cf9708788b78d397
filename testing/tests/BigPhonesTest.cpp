// The kit's big phones (testing/phone/BigPhones.h): History makes a year of use on them through
// their services, and their stores then hold it as planned, in order, every text Delivered, the
// group's album with its comments and likes on both phones.
#include "testing/phone/BigPhones.h"

#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace pav::testing::phone {
namespace {

using Item = HistoryPlan::Item;
using Side = HistoryPlan::Side;

// The chat's texts as the store keeps them, oldest first: "1:" for the user's own, "0:" for the
// other's, then the text, each after a record separator; as the query below prints them.
std::string texts(std::vector<Item> const& items, Side own) {
    std::string out;
    for (Item const& item : items) {
        if (item.kind != Item::Text) continue;
        if (!out.empty()) out += '\x1e';
        out += std::string(item.from == own ? "0:" : "1:") + item.text;
    }
    return out + "\n";
}

// The same of the store's chat of that id: IsInbound, then the text.
std::string storedTexts(std::string const& database, std::string const& conversation) {
    return Phone::query(database,
                        "select group_concat(IsInbound || ':' || Content, char(30)) from (select IsInbound, "
                        "Content from TextMessages where Type = 0 and ConversationId = " +
                            conversation + " order by Ordinal);");
}

// The chat with the most messages in the store: its id.
std::string biggestChat(std::string const& database) {
    std::string id =
        Phone::query(database, "select ConversationId from Conversations order by MessageCount desc limit 1;");
    return id.substr(0, id.find('\n'));
}

// The groups store's records of a table (its name matched by LIKE) with their text values (past
// the store's type byte), and the captions of the album's pictures, each picture's by its time.
std::string const st_groupRecords =
    "(select R.GroupId, R.Key, R.Time, R.PinAuthor, substr(cast(R.Value as text), 2) as Text, T.Name from TUQRecords R "
    "join TUQTableIndex T using (GroupId, TableId))";
std::string const st_captions =
    "(select GroupId, Key, Text as Caption from " + st_groupRecords + " where Name = 'PHOTOS:C')";
// The album's captions, oldest picture first.
std::string const st_albumCaptions = "select Caption from " + st_captions + " order by cast(Key as integer);";
// Each comment on a picture (a like is one): the picture's caption, the writer's PIN and the text,
// oldest picture first, each picture's comments in the order they were made.
std::string const st_albumRemarks = "select C.Caption, K.PinAuthor, K.Text from " + st_groupRecords + " K join " +
                                    st_captions +
                                    " C on C.GroupId = K.GroupId and K.Name = 'PHOTOS:K:' || C.Key order by "
                                    "cast(C.Key as integer), K.Time;";
// The pictures the phone's user likes, oldest first.
std::string const st_albumLiked = "select C.Caption from " + st_groupRecords + " F join " + st_captions +
                                  " C on C.GroupId = F.GroupId and C.Key = F.Key where F.Name = '#PHOTO:FAVORITES' "
                                  "order by cast(C.Key as integer);";

std::string albumCaptions(HistoryPlan const& plan) {
    std::string out;
    for (HistoryPlan::Picture const& picture : plan.album()) out += picture.caption + "\n";
    return out;
}

// What the plan says of the pictures, as st_albumRemarks prints it: each picture's comments, then
// its likes, a's before b's.
std::string albumRemarks(HistoryPlan const& plan, std::string const (&pins)[2]) {
    std::string out;
    for (HistoryPlan::Picture const& picture : plan.album()) {
        for (Item const& comment : picture.comments)
            out += picture.caption + "|" + pins[comment.from == Side::A ? 0 : 1] + "|" + comment.text + "\n";
        if (picture.likedByA) out += picture.caption + "|" + pins[0] + "|Likes this picture.\n";
        if (picture.likedByB) out += picture.caption + "|" + pins[1] + "|Likes this picture.\n";
    }
    return out;
}

std::string albumLiked(HistoryPlan const& plan, Side user) {
    std::string out;
    for (HistoryPlan::Picture const& picture : plan.album())
        if (user == Side::A ? picture.likedByA : picture.likedByB) out += picture.caption + "\n";
    return out;
}

TEST(BigPhonesTest, TheHistoryIsMadeThroughTheServices) {
    BigPhones phones("c1");
    std::string const failed = phones.make();
    std::fprintf(stderr, "big phones made in %.1f s:\n%s", phones.madeInSeconds(), phones.history().progress().c_str());
    ASSERT_EQ("", failed);
    HistoryPlan const& plan = phones.plan();
    WebServices::Channel const channel = phones.web().channelNamed(HistoryPlan::channelName());
    stopPhones({&phones.a(), &phones.b()});

    std::string const a = phones.a().coreDatabase();
    std::string const b = phones.b().coreDatabase();
    std::string const onA = biggestChat(a);
    std::string const onB = biggestChat(b);
    // Every text of both, in the order they were written, on both phones.
    EXPECT_EQ(texts(plan.bigChat(), Side::A), storedTexts(a, onA));
    EXPECT_EQ(texts(plan.bigChat(), Side::B), storedTexts(b, onB));
    struct Case {
        char const* what;
        std::string database;
        std::string sql;
        std::string expected;
    } const cases[] = {
        {"a's chat with b is the one a started", a, "select UriId from Conversations where ConversationId = " + onA,
         "bigchatx\n"},
        {"its messages by type: texts, files, pictures", a,
         "select Type, count(*) from TextMessages where ConversationId = " + onA + " group by Type",
         "0|5000\n3|6\n4|20\n"},
        {"b holds as many", b,
         "select Type, count(*) from TextMessages where ConversationId = " + onB + " group by Type",
         "0|5000\n3|6\n4|20\n"},
        {"a's texts all Delivered", a,
         "select count(*) from TextMessages where Type = 0 and IsInbound = 0 and State not in (4, 5)", "0\n"},
        {"b's texts all Delivered", b,
         "select count(*) from TextMessages where Type = 0 and IsInbound = 0 and State not in (4, 5)", "0\n"},
        {"texts of 1 to 2,000 characters", a,
         "select min(length(Content)), max(length(Content)) from TextMessages where Type = 0 and ConversationId = " +
             onA,
         "1|2000\n"},
        {"the files arrived", b, "select State, count(*) from FileTransfers group by State", "3|26\n"},
        {"a's contacts: b and the other users", a, "select count(*) from Contacts", "501\n"},
        {"each with the key its phone agreed with a's", a,
         "select count(*) from Contacts where length(EncryptedEncryptionKey) > 0", "501\n"},
        {"a's chats: b's and the other users'", a, "select count(*) from Conversations where MessageCount > 0",
         "149\n"},
        {"the oldest chat is the plan's, alone in its second", a,
         "select U.DisplayName, (select count(*) from Conversations where MessageCount > 0 and MessageTimestamp = "
         "C.MessageTimestamp) from Conversations C join Participants P on P.ConversationId = C.ConversationId join "
         "Users U on U.UserId = P.UserId where C.MessageCount > 0 and P.UserId != 0 order by C.MessageTimestamp, "
         "C.ConversationId limit 1",
         plan.oldestChatName() + "|1\n"},
        {"the core keeps its contacts' newest 100 updates: their personal messages", a,
         "select Type, count(*) from RecentUpdates group by Type", "2|100\n"},
    };
    for (Case const& c : cases) EXPECT_EQ(c.expected, Phone::query(c.database, c.sql)) << c.what;

    std::string const pins[] = {phones.a().pin(), phones.b().pin()};
    for (Phone* phone : {&phones.a(), &phones.b()}) {
        SCOPED_TRACE(phone->name());
        std::string const groups = phone->groupsDatabase();
        EXPECT_EQ("2000\n", Phone::query(groups,
                                         "select count(*) from TUQRecords join TUQTableIndex using "
                                         "(GroupId, TableId) where Name like 'IM:%';"));
        EXPECT_EQ(albumCaptions(plan), Phone::query(groups, st_albumCaptions)) << "the album, oldest first";
        EXPECT_EQ(albumRemarks(plan, pins), Phone::query(groups, st_albumRemarks));
        Side const own = phone == &phones.a() ? Side::A : Side::B;
        EXPECT_EQ(albumLiked(plan, own), Phone::query(groups, st_albumLiked)) << "what its user likes";
    }

    EXPECT_EQ(phones.b().pin(), channel.owner);
    EXPECT_EQ(std::vector<std::string>{phones.a().pin()}, channel.subscribers);
    // The posts in the order they were made, and the comments on the one.
    std::vector<std::string> titles;
    std::vector<std::string> comments;
    for (auto const& post : channel.posts) {
        titles.push_back(post.title);
        if (post.title == plan.commentedPostTitle()) comments = post.comments;
    }
    std::vector<std::string> plannedTitles;
    for (auto const& post : plan.posts()) plannedTitles.push_back(post.title);
    EXPECT_EQ(plannedTitles, titles);
    std::vector<std::string> plannedComments;
    for (Item const& comment : plan.comments()) plannedComments.push_back(comment.text);
    EXPECT_EQ(plannedComments, comments);
}

}  // namespace
}  // namespace pav::testing::phone
