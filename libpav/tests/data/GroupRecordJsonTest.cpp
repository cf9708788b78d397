// The JSON forms of the groups service's records: each row reads an element over a base record
// and names the text the record then writes (only the members the UI sends back), whole or in
// pieces; what is read but never written is checked through the accessors.
#include "iface/tests/support.h"
#include "libpav/tests/RecordTable.h"
#include "pav/GroupAdminRequestByPasswordResponse.h"
#include "pav/GroupContact.h"
#include "pav/GroupConversation.h"
#include "pav/GroupEvent.h"
#include "pav/GroupList.h"
#include "pav/GroupListComment.h"
#include "pav/GroupListItem.h"
#include "pav/GroupPicture.h"
#include "pav/GroupQRCode.h"
#include "pav/GroupRestoreStatus.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace pav {
namespace {

using test::JsonText;
using test::readOverBase;

const std::map<QString, std::function<QString(const QString&, const QString&)>> readers = {
    {"groupContact", readOverBase<GroupContact>},   {"groupConversation", readOverBase<GroupConversation>},
    {"groupEvent", readOverBase<GroupEvent>},       {"groupList", readOverBase<GroupList>},
    {"groupListItem", readOverBase<GroupListItem>}, {"groupListComment", readOverBase<GroupListComment>},
    {"groupPicture", readOverBase<GroupPicture>},   {"groupRestoreStatus", readOverBase<GroupRestoreStatus>},
    {"groupQRCode", readOverBase<GroupQRCode>},
};

struct Row {
    const char* record;
    const char* base;
    const char* element;
    // The whole written object.
    const char* written;
};

const char* const item =
    R"({"itemId":"I1","itemName":"Milk","assignedToString":"A","priority":"High","assignedToContactUri":"c","category":"k","status":"Open","isDeleted":false,"creatorUri":"cu","isUpdated":true,"dueDate":"5","lastUpdated":"9"})";

const Row rows[] = {
    {"groupContact", "",
     R"({"uri":"tuqpim://groupContact/1","pin":"2a3b4c5d","displayName":"","avatar":"a","outOfCoverage":true,"avatarTimestamp":"1700"})",
     R"({"uri":"tuqpim://groupContact/1","pin":"2a3b4c5d","displayName":"2a3b4c5d","avatar":"a","outOfCoverage":true})"},
    {"groupContact", R"({"uri":"u","pin":"p","displayName":"Dee"})", R"({"outOfCoverage":true,"displayName":5})",
     R"({"uri":"u","pin":"p","displayName":"Dee","avatar":"","outOfCoverage":true})"},
    {"groupConversation", "", "{}",
     R"({"name":"","uri":"","generalDiscussion":false,"canDelete":true,"keepMessagesFor":"","isUpdated":false})"},
    {"groupConversation", "",
     R"({"name":"General","uri":"tuqpim://conversation/AB","generalDiscussion":true,"canDelete":false,"keepMessagesFor":"30","isUpdated":true,"latestMessage":"hi","latestTimestamp":"5","numMessages":"2"})",
     R"({"name":"General","uri":"tuqpim://conversation/ab","generalDiscussion":true,"canDelete":false,"keepMessagesFor":"30","isUpdated":true})"},
    {"groupEvent", "",
     R"({"uri":"U","end":"20","start":"10","allDayEvent":true,"location":"L","recurring":false,"isUnread":true,"subject":"S","parentUri":"p","recurrenceId":"7"})",
     R"({"end":"20","uri":"U","start":"10","allDayEvent":true,"location":"L","recurring":false,"isUnread":true,"subject":"S"})"},
    {"groupEvent", "", "{}",
     R"({"end":"0","uri":"","start":"0","allDayEvent":false,"recurring":false,"isUnread":false})"},
    {"groupEvent", R"({"end":"20","start":"10","subject":"S"})", R"({"end":"","start":"x","subject":""})",
     R"({"end":"20","uri":"","start":"0","allDayEvent":false,"recurring":false,"isUnread":false})"},
    {"groupList", "",
     R"({"uri":"u","name":"Shop","pending":3,"assignedToMe":1,"isListUpdated":true,"isListCommentsUpdated":false})",
     R"({"name":"Shop","isListCommentsUpdated":false,"uri":"u","isListUpdated":true,"assignedToMe":1,"pending":3})"},
    {"groupList", R"({"uri":"u","pending":3,"assignedToMe":1})", R"({"pending":"4","assignedToMe":4294967296})",
     R"({"name":"","isListCommentsUpdated":false,"uri":"u","isListUpdated":false,"assignedToMe":1,"pending":3})"},
    {"groupListItem", "", item,
     R"({"itemName":"Milk","assignedToString":"A","priority":"High","assignedToContactUri":"c","category":"k","status":"Open","isDeleted":false})"},
    {"groupListItem", item, R"({"itemId":"I1","isDeleted":true})",
     R"({"itemName":"Milk","assignedToString":"A","priority":"High","assignedToContactUri":"c","category":"k","status":"Open","isDeleted":true})"},
    {"groupListComment", "", R"({"messageId":"M1","senderUri":"s","message":"m","timestamp":"1"})",
     R"({"timestamp":"1","message":"m","senderUri":"s","messageId":"M1"})"},
    {"groupPicture", "",
     R"({"uri":"P","picturePathThumbnail":"t","timestamp":"1","favorite":true,"picturePathFullsize":"f","caption":"c","groupContactUri":"g","isPictureUpdated":true})",
     R"({"picturePathThumbnail":"t","timestamp":"1","favorite":true,"uri":"P","picturePathFullsize":"f","caption":"c","groupContactUri":"g"})"},
    {"groupPicture", "", "{}",
     R"({"picturePathThumbnail":"","timestamp":"","favorite":false,"uri":"","caption":"","groupContactUri":""})"},
    {"groupRestoreStatus", "", R"({"restoreStatusId":"R1","state":"Done","groupName":"g"})",
     R"({"groupName":"g","state":"Done","restoreStatusId":"R1"})"},
    {"groupQRCode", "", R"({"groupUri":"g","qrcode":"q","cookie":"c"})",
     R"({"groupUri":"g","qrcode":"q","cookie":"c"})"},
};

TEST(GroupRecordJsonTest, ReadOverABaseAndWrittenAgain) {
    for (const Row& row : rows)
        EXPECT_EQ(readers.at(row.record)(row.base, row.element), row.written) << row.record << " " << row.element;
}

template <class T>
T read(const QString& base, const QString& element) {
    T record;
    fromJson(record, JsonText(base).element());
    fromJson(record, JsonText(element).element());
    return record;
}

TEST(GroupRecordJsonTest, MembersReadButNeverWritten) {
    // A change without the due date as text clears it, as an empty text does.
    EXPECT_EQ(read<GroupListItem>(item, R"({"itemId":"I1"})").dueDate(), 0);
    EXPECT_EQ(read<GroupListItem>(item, R"({"dueDate":5})").dueDate(), 0);
    EXPECT_EQ(read<GroupListItem>(item, R"({"dueDate":""})").dueDate(), 0);
    EXPECT_EQ(read<GroupListItem>(item, R"({"dueDate":"7"})").dueDate(), 7);
    EXPECT_EQ(read<GroupListItem>(item, R"({"dueDate":"x","lastUpdated":""})").lastUpdated(), 9);
    EXPECT_EQ(read<GroupListItem>(item, R"({"dueDate":"x"})").dueDate(), 0);
    EXPECT_EQ(read<GroupListItem>(item, R"({"lastUpdated":"12"})").lastUpdated(), 12);
    EXPECT_EQ(read<GroupListItem>(item, "{}").creatorUri(), "cu");
    EXPECT_TRUE(read<GroupListItem>(item, "{}").isUpdated());

    const auto contact = read<GroupContact>(R"({"pin":"p","avatarTimestamp":"17"})", R"({"avatarTimestamp":""})");
    EXPECT_EQ(contact.avatarTimestamp(), 17);
    EXPECT_EQ(contact.name(), "p");

    const auto chat = read<GroupConversation>(
        R"({"uri":"tuqpim://conversation/AB","groupConversationStartedTyping":["a"],"latestTimestamp":"4","numMessages":"2","latestMessage":"m","groupUri":"g"})",
        R"({"groupConversationStartedTyping":["b","c"],"latestTimestamp":""})");
    EXPECT_EQ(chat.uri(), "tuqpim://conversation/AB");
    EXPECT_EQ(chat.groupConversationStartedTyping(), (QStringList{"b", "c"}));
    EXPECT_EQ(chat.latestTimestamp(), 0);
    EXPECT_EQ(chat.numMessages(), 2);
    EXPECT_EQ(chat.groupUri(), "g");
    EXPECT_EQ(
        read<GroupConversation>("{}", R"({"groupConversationStartedTyping":"a"})").groupConversationStartedTyping(),
        QStringList());

    const auto event = read<GroupEvent>(R"({"recurrenceId":"7","parentUri":"p"})", R"({"recurrenceId":""})");
    EXPECT_EQ(event.recurrenceId(), 7);
    EXPECT_EQ(event.parentUri(), "p");

    const auto picture = read<GroupPicture>("{}", R"({"isPictureCommentsUpdated":true,"lastCommentTimestamp":"3"})");
    EXPECT_TRUE(picture.isPictureCommentsUpdated());
    EXPECT_EQ(picture.lastCommentTimestamp(), "3");
}

TEST(GroupRecordJsonTest, AdministratorByPasswordReply) {
    GroupAdminRequestByPasswordResponse reply;
    EXPECT_FALSE(reply.isPasswordAccepted());
    fromJson(reply, JsonText(R"({"groupUri":"g","cookie":"c","isPasswordAccepted":true})").element());
    EXPECT_EQ(reply.groupUri(), "g");
    EXPECT_EQ(reply.cookie(), "c");
    EXPECT_TRUE(reply.isPasswordAccepted());
    fromJson(reply, JsonText(R"({"isPasswordAccepted":"no"})").element());
    EXPECT_TRUE(reply.isPasswordAccepted());
}

}  // namespace
}  // namespace pav
