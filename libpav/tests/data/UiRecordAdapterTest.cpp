// The adapters of chat messages, picture transfers and comments, group invitations, locations,
// statuses and PIN-to-user records as one table: an element read over a base, the record written
// back, and the keys of both.
#include "iface/tests/support.h"
#include "jsonapi/tests/JsonText.h"
#include "pav/LocationJsonAdapter.h"
#include "pav/MessageJsonAdapter.h"
#include "pav/PendingGroupInvitationJsonAdapter.h"
#include "pav/PictureCommentJsonAdapter.h"
#include "pav/PictureTransferJsonAdapter.h"
#include "pav/PinToUser.h"
#include "pav/SentPendingGroupInvitationJsonAdapter.h"
#include "pav/StatusJsonAdapter.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace pav {
namespace {

using test::JsonText;
using test::writtenObject;

QString keyText(const QString& key) { return key; }
QString keyText(int key) { return QString::number(key); }
QString keyText(const MessageId& key) { return key.conv() + "/" + key.id(); }

// "<written element> key=<key of the record> elementKey=<key of the element>"; the base record is
// read from base over a default record, and must not change when the element is read over it.
template <class T, class K>
std::function<QString(const QString&, const QString&)> reader(QSharedPointer<JsonAdapter<T, K>> adapter) {
    return [adapter](const QString& base, const QString& element) {
        const T before = base.isEmpty() ? T() : adapter->fromJson(JsonText(base).element(), T());
        const T kept = before;
        const T record = adapter->fromJson(JsonText(element).element(), before);
        EXPECT_TRUE(before == kept);
        const QString written = writtenObject(
            [&](const QSharedPointer<JsonWriter>& w) { adapter->toJson(record, w->addChild("a", JsonWriter::Array)); });
        // {"a":[...]} without the array around the one element.
        return written.mid(6, written.size() - 8) + " key=" + keyText(adapter->key(record)) +
               " elementKey=" + keyText(adapter->keyFromJson(JsonText(element).element()));
    };
}

const std::map<QString, std::function<QString(const QString&, const QString&)>> readers = {
    {"message", reader(MessageJsonAdapter::create())},
    {"picture", reader(PictureTransferJsonAdapter::create())},
    {"comment", reader(PictureCommentJsonAdapter::create())},
    {"received", reader(PendingGroupInvitationJsonAdapter::create())},
    {"sent", reader(SentPendingGroupInvitationJsonAdapter::create())},
    {"location", reader(LocationJsonAdapter::create())},
    {"status", reader(StatusJsonAdapter::create())},
    {"pinToUser", reader(PinToUser::jsonAdapter())},
};

struct Row {
    const char* adapter;
    const char* base;
    const char* element;
    // Pieces of the output; a piece starting with "!" must not be there.
    QStringList pieces;
};

const char* const text =
    R"({"id":"5","incoming":true,"senderUri":"pavpim://user/pin/2a3b4c5d","conv":"abc","timestamp":"1700000000123",)"
    R"("status":"Delivered","type":"Text","message":"hi"})";
const char* const picture =
    R"({"id":"p1","status":"Progressing","incoming":false,"totalSize":900,"currentSize":300,"userUri":"u",)"
    R"("higherQualityRequestReceived":true,"successfulSize":7,"contentType":"image/jpeg"})";
const char* const received =
    R"({"groupName":"G","invitationId":"AbC-1","inviterUri":"tuqpim://groupContact/2A3B4C5D",)"
    R"("groupDescription":"d","inviteMessage":"m","timestamp":"1700000000123","securityQuestion":"q",)"
    R"("isUnread":true,"inviterDisplayName":"Ann","state":"New"})";
const char* const sent =
    R"({"groupUri":"tuqpim://group/1","invitationId":"XY-9","invitee":"a@b.c","inviteMessage":"come",)"
    R"("invitationRejectedByInvitee":true,"timestamp":"-5"})";
const char* const place =
    R"({"id":"7","uiId":"123","latitude":"43.5","longitude":"-80.25","altitude":"","horizontalAccuracy":"10",)"
    R"("name":"Home","country":"CA","state":"ON","city":"Waterloo","street":"King St","postalCode":"N2L"})";

const Row rows[] = {
    // Chat messages.
    {"message", "", text, {QString(text) + " key=abc/5 elementKey=abc/5"}},
    {"message",
     "",
     "{}",
     {R"({"id":"","incoming":false,"senderUri":"","conv":"","timestamp":"0","status":"NotSupported","type":"Unknown"} )"}},
    {"message",
     text,
     R"({"id":"5","conv":"abc","status":"Read"})",
     {R"("timestamp":"1700000000123","status":"Read","type":"Text","message":"hi"})"}},
    {"message", text, R"({"status":"read"})", {R"("status":"NotSupported")"}},
    {"message", "", R"({"type":"Chat","message":"m"})", {R"("type":"Text","message":"m"})"}},
    {"message", text, R"({"timestamp":42})", {R"("timestamp":"1700000000123")"}},
    {"message", text, R"({"timestamp":"abc"})", {R"("timestamp":"0")"}},
    {"message",
     text,
     R"({"id":5,"incoming":"no","senderUri":null,"conv":["x"],"status":4,"type":0,"message":1})",
     {QString(text) + " key=abc/5 elementKey=/"}},
    {"message",
     "",
     R"({"type":"TpaJoinInvitation","message":"join us","tpaJoinInvitationId":"t9"})",
     {R"("type":"TpaJoinInvitation","message":"join us","tpaJoinInvitationId":"t9"})"}},
    {"message",
     text,
     R"({"type":"ChannelInvitation","channelInvitationId":"ci","message":"x"})",
     {R"("type":"ChannelInvitation","channelInvitationId":"ci"})"}},
    {"message",
     "",
     R"({"type":"FileTransfer","fileTransferId":"f1","message":"x"})",
     {R"("type":"FileTransfer","fileTransferId":"f1"})"}},
    {"message",
     "",
     R"({"type":"HighQualityPictureReq","pictureTransferId":"p2"})",
     {R"("type":"HighQualityPictureReq","pictureTransferId":"p2"})"}},
    {"message", "", R"({"type":"Location","locationId":"7"})", {R"("type":"Location","locationId":"7"})"}},
    {"message", "", R"({"type":"CallEvent","callEventId":"c"})", {R"("type":"CallEvent","callEventId":"c"})"}},
    {"message",
     "",
     R"({"type":"ConfIncomingInviteReq","confInviteRequestId":"r"})",
     {R"("type":"ConfIncomingInviteReq","confInviteRequestId":"r"})"}},
    {"message", "", R"({"type":"Ping","message":"x"})", {R"("type":"Ping"} )"}},
    {"message", R"({"id":"1","conv":"MiXeD"})", "{}", {"key=MiXeD/1 elementKey=/"}},
    // Picture transfers: sizes are numbers both ways; two fields are read only.
    {"picture",
     "",
     "{}",
     {R"({"id":"","status":"","mostRecentError":"","suggestedFilename":"","incoming":true,"description":"",)"
      R"("success":false,"totalSize":0,"largestPicturePath":"","userUri":"","higherQualityAvailable":false,)"
      R"("smallestPicturePath":"","contentType":"","currentSize":0} key= elementKey=)"}},
    {"picture",
     picture,
     R"({"id":"p1","success":true})",
     {R"({"id":"p1","status":"Progressing","mostRecentError":"","suggestedFilename":"","incoming":false,)"
      R"("description":"","success":true,"totalSize":900,"largestPicturePath":"","userUri":"u",)"
      R"("higherQualityAvailable":false,"smallestPicturePath":"","contentType":"image/jpeg","currentSize":300} )"
      "key=p1 elementKey=p1",
      "!higherQualityRequestReceived", "!successfulSize"}},
    {"picture",
     picture,
     R"({"totalSize":"12","currentSize":true,"incoming":1})",
     {R"("incoming":false,)", R"("totalSize":900,)", R"("currentSize":300})"}},
    {"picture", "", R"({"id":"P-Mixed"})", {"key=P-Mixed elementKey=P-Mixed"}},
    // Picture comments: keyed in lower case; no empty "messageId", no timestamp written.
    {"comment",
     "",
     R"({"messageId":"AbC","message":"nice","commentType":"text","senderUri":"u","timestamp":"99"})",
     {R"({"message":"nice","commentType":"text","senderUri":"u","messageId":"AbC"} key=abc elementKey=abc)"}},
    {"comment", "", R"({"message":"m"})", {R"({"message":"m","commentType":"","senderUri":""} key= elementKey=)"}},
    {"comment",
     R"({"messageId":"A","message":"m"})",
     R"({"messageId":"b","message":5})",
     {R"("message":"m")", "key=b"}},
    // Received group invitations: the inviter goes out as "inviterContactUri".
    {"received",
     "",
     received,
     {R"({"groupName":"G","invitationId":"AbC-1","inviterContactUri":"tuqpim://groupContact/2A3B4C5D",)"
      R"("groupDescription":"d","inviteMessage":"m","securityQuestion":"q","timestamp":"1700000000123"} )"
      "key=abc-1 elementKey=abc-1"}},
    {"received",
     received,
     R"({"securityQuestion":"","timestamp":""})",
     {"!securityQuestion", R"("timestamp":"1700000000123")"}},
    {"received", received, R"({"timestamp":"soon"})", {R"("timestamp":"0")"}},
    {"received", "", R"({"timestamp":"18446744073709551615"})", {R"("timestamp":"18446744073709551615")"}},
    {"received",
     received,
     R"({"groupName":1,"isUnread":"no","invitationId":null})",
     {R"("groupName":"G")", "key=abc-1 elementKey="}},
    // Sent group invitations: the message goes out as "message", only when there is one.
    {"sent",
     "",
     sent,
     {R"({"groupUri":"tuqpim://group/1","invitationId":"XY-9","invitee":"a@b.c","invitationRejectedByInvitee":true,)"
      R"("message":"come","timestamp":"-5"} key=xy-9 elementKey=xy-9)"}},
    {"sent", sent, R"({"inviteMessage":"","timestamp":""})", {"!\"message\"", R"("timestamp":"-5")"}},
    {"sent", sent, R"({"timestamp":"x"})", {R"("timestamp":"0")"}},
    // Locations: a shared place goes out without "id".
    {"location",
     "",
     place,
     {R"({"uiId":"123","latitude":"43.5","longitude":"-80.25","altitude":"","horizontalAccuracy":"10",)"
      R"("name":"Home","country":"CA","state":"ON","city":"Waterloo","street":"King St","postalCode":"N2L"} )"
      "key=7 elementKey=7"}},
    {"location", place, R"({"latitude":43.6,"city":"Kitchener"})", {R"("latitude":"43.5")", R"("city":"Kitchener")"}},
    // Statuses: the id is a number.
    {"status",
     "",
     R"({"id":3,"status":"Away","showBusy":true,"readOnly":true})",
     {R"({"id":3,"status":"Away","showBusy":true,"readOnly":true} key=3 elementKey=3)"}},
    {"status",
     R"({"id":3,"status":"Away"})",
     R"({"id":"4","status":"Out"})",
     {R"({"id":3,"status":"Out")", "key=3 elementKey=0"}},
    // PIN-to-user records.
    {"pinToUser",
     "",
     R"({"pin":"2A3B4C5D","userUri":"pavpim://user/pin/2a3b4c5d"})",
     {R"({"pin":"2A3B4C5D","userUri":"pavpim://user/pin/2a3b4c5d"} key=2A3B4C5D elementKey=2A3B4C5D)"}},
    {"pinToUser", R"({"pin":"p","userUri":"u"})", R"({"userUri":7})", {R"({"pin":"p","userUri":"u"})"}},
};

TEST(UiRecordAdapterTest, ElementsReadOverABaseAndWrittenBack) {
    for (const Row& row : rows) {
        const QString out = readers.at(row.adapter)(row.base, row.element);
        for (const QString& piece : row.pieces) {
            if (piece.startsWith('!'))
                EXPECT_FALSE(out.contains(piece.mid(1)))
                    << row.adapter << " " << row.element << ": " << out.toStdString();
            else
                EXPECT_TRUE(out.contains(piece)) << row.adapter << " " << row.element << ": " << out.toStdString()
                                                 << "\n  lacks " << piece.toStdString();
        }
    }
}

// Every type of message written and read back is the same record, its payload included.
TEST(UiRecordAdapterTest, EveryMessageTypeRoundTrips) {
    const auto adapter = MessageJsonAdapter::create();
    for (int type = MessageType::Text; type <= MessageType::Unknown; ++type) {
        Message message = Message::create("12", true, MessageStatus::Pending, "pavpim://user/pin/01234567",
                                          MessageType::Type(type), 4102444800);
        message.setMessageId(MessageId("conv", "12"));
        message.editFields().payload = type == MessageType::ChannelInvitation ? QString() : "payload";
        message.editFields().tpaJoinInvitationId = type == MessageType::TpaJoinInvitation ? "tpa" : "";
        message.editFields().channelInvitationId = type == MessageType::ChannelInvitation ? "ci" : "";
        const QString written = writtenObject([&](const QSharedPointer<JsonWriter>& w) {
            adapter->toJson(message, w->addChild("a", JsonWriter::Array));
        });
        const QString element = written.mid(6, written.size() - 8);
        const Message read = adapter->fromJson(JsonText(element).element(), Message());
        const bool hasPayload = !QList<int>{MessageType::Ping,
                                            MessageType::System,
                                            MessageType::ConfOutgoingInviteReq,
                                            MessageType::ConfOutgoingInviteReqDenied,
                                            MessageType::ConfWeJoined,
                                            MessageType::ConfInvited,
                                            MessageType::ConfUserJoined,
                                            MessageType::ConfUserLeft,
                                            MessageType::Group,
                                            MessageType::ContactReInvite,
                                            MessageType::ChannelInvitation,
                                            MessageType::Unknown}
                                     .contains(type);
        if (hasPayload) {
            EXPECT_EQ(read, message) << element.toStdString();
        } else {
            EXPECT_EQ(read.fields().payload, "") << element.toStdString();
        }
        EXPECT_EQ(read.tpaJoinInvitationId(), message.tpaJoinInvitationId()) << type;
        EXPECT_EQ(read.channelInvitationId(), message.channelInvitationId()) << type;
        EXPECT_EQ(adapter->key(read), MessageId("conv", "12"));
    }
}

TEST(UiRecordAdapterTest, MessageAccessorsAndSetters) {
    const Message fresh;
    EXPECT_EQ(fresh.type(), MessageType::Unknown);
    EXPECT_EQ(fresh.status(), MessageStatus::NotSupported);
    EXPECT_FALSE(fresh.incoming());
    EXPECT_EQ(fresh.timestamp(), 0);
    EXPECT_EQ(fresh.text(), "");
    EXPECT_FALSE(fresh.isUnread());

    Message broadcast = Message::create("1", true, MessageStatus::Delivered, "s", MessageType::Broadcast, 0);
    broadcast.setText("ignored");
    EXPECT_EQ(broadcast.text(), "");
    broadcast.editFields().payload = "all";
    EXPECT_EQ(broadcast.text(), "all");
    EXPECT_EQ(broadcast.fileTransferId(), "");
    EXPECT_TRUE(broadcast.isUnread());
    Message read = broadcast;
    read.editFields().status = MessageStatus::Read;
    EXPECT_FALSE(read.isUnread());
    EXPECT_EQ(broadcast.status(), MessageStatus::Delivered);
    EXPECT_FALSE(Message::create("2", false, MessageStatus::Sent, "", MessageType::Text, 0).isUnread());

    Message file = Message::create("3", false, MessageStatus::Sent, "", MessageType::FileTransfer, 0);
    EXPECT_EQ(file.setText("x").text(), "");
    EXPECT_EQ(file.setConfInviteRequestId("r").confInviteRequestId(), "");
    Message text = Message::create("4", false, MessageStatus::Sent, "", MessageType::Text, 0);
    EXPECT_EQ(text.setText("hello").text(), "hello");
    Message invite = Message::create("5", true, MessageStatus::Sent, "", MessageType::ConfIncomingInviteReq, 0);
    EXPECT_EQ(invite.setConfInviteRequestId("r").confInviteRequestId(), "r");
    EXPECT_EQ(invite.text(), "");

    // The invitation ids take no part in equality.
    Message a = text;
    a.editFields().channelInvitationId = "x";
    a.editFields().tpaJoinInvitationId = "y";
    EXPECT_EQ(a, text);
    a.setSenderUri("other");
    EXPECT_NE(a, text);

    Message dated;
    dated.setTimestamp(-1).setMessageId(MessageId("c", "9"));
    EXPECT_EQ(dated.dateTime().toSecsSinceEpoch(), 4294967295LL);
    EXPECT_EQ(dated.conversationUri(), "pavpim://conversation/c");
    EXPECT_EQ(dated.messageId(), MessageId("c", "9"));
    EXPECT_TRUE(MessageId("a", "9") < MessageId("b", "1"));
    EXPECT_TRUE(MessageId("a", "1") < MessageId("a", "2"));
    EXPECT_NE(qHash(MessageId("a", "b")), qHash(MessageId("b", "a")));
}

TEST(UiRecordAdapterTest, RecordsBuiltByHand) {
    const PendingGroupInvitation made("G", "AbC", "u", "d", "m", 5, "q");
    EXPECT_EQ(made.state(), "New");
    EXPECT_FALSE(made.isUnread());
    EXPECT_EQ(made.inviterDisplayName(), "");
    EXPECT_EQ(PendingGroupInvitationJsonAdapter().key(made), "abc");
    const SentPendingGroupInvitation sentMade("g", "XY", "i", -3, "m");
    EXPECT_FALSE(sentMade.invitationRejectedByInvitee());
    EXPECT_EQ(SentPendingGroupInvitationJsonAdapter().key(sentMade), "xy");

    const Location a("1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12");
    const Location b("1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12");
    EXPECT_EQ(a, b);
    Location c = a;
    c.setPostalCode("X");
    EXPECT_NE(c, a);
    EXPECT_EQ(a.postalCode(), "12");
    EXPECT_FALSE(Location().city().isNull());
    EXPECT_TRUE(Location().city().isEmpty());
    EXPECT_FALSE(StatusType().status().isNull());

    const PictureTransfer transfer;
    EXPECT_TRUE(transfer.incoming());
    PictureComment comment;
    comment.readJson(JsonText(R"({"timestamp":"1700000000123"})").element());
    EXPECT_EQ(comment.timestamp(), 1700000000123LL);
    comment.readJson(JsonText(R"({"timestamp":""})").element());
    EXPECT_EQ(comment.timestamp(), 1700000000123LL);
    comment.readJson(JsonText(R"({"timestamp":"x"})").element());
    EXPECT_EQ(comment.timestamp(), 0);
}

}  // namespace
}  // namespace pav
