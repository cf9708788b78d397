// The JSON forms of categories, call events, channel invitations and channels, both ways: each row
// reads an element over a base record and names pieces the record then writes, or must not write.
#include "iface/tests/support.h"
#include "jsonapi/tests/JsonText.h"
#include "libpav/tests/RecordTable.h"
#include "pav/CallEvent.h"
#include "pav/Category.h"
#include "pav/Channel.h"
#include "pav/ChannelInvitation.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace pav {
namespace {

using test::JsonText;
using test::readOverBase;
using test::writtenObject;

const std::map<QString, std::function<QString(const QString&, const QString&)>> readers = {
    {"category", readOverBase<Category>},
    {"callEvent", readOverBase<CallEvent>},
    {"channelInvitation", readOverBase<ChannelInvitation>},
    {"channel", readOverBase<Channel>},
};

struct Row {
    const char* record;
    const char* base;
    const char* element;
    // Pieces of the written JSON; a piece starting with "!" must not be there.
    QStringList pieces;
};

const char* const place =
    R"({"location":{"address":"Main St","city":"X","country":"DE","latitude":"1","longitude":"2"}})";

const Row rows[] = {
    {"category",
     "",
     R"({"id":3,"name":"Work","canDelete":true,"extra":1})",
     {R"({"canDelete":true,"id":3,"name":"Work"})"}},
    {"category", "", "{}", {R"({"canDelete":false,"id":0,"name":""})"}},
    {"category",
     R"({"id":3,"name":"Work","canDelete":true})",
     R"({"name":"Home"})",
     {R"({"canDelete":true,"id":3,"name":"Home"})"}},
    {"category",
     R"({"id":3,"name":"Work","canDelete":true})",
     R"({"id":"7","name":5,"canDelete":"no"})",
     {R"({"canDelete":true,"id":3,"name":"Work"})"}},
    {"callEvent",
     "",
     R"({"callType":"Video","eventType":"Missed","duration":42,"incoming":true})",
     {R"({"callType":"Video","duration":42,"eventType":"Missed","id":"","incoming":true,"message":"","userUri":""})"}},
    {"callEvent",
     "",
     "{}",
     {R"({"callType":"Unknown","duration":0,"eventType":"Unknown","id":"","incoming":false,"message":"","userUri":""})"}},
    {"callEvent",
     R"({"callType":"Video","eventType":"Busy"})",
     R"({"callType":"Hologram","eventType":"Gone"})",
     {R"("callType":"Unknown")", R"("eventType":"Unknown")"}},
    {"callEvent",
     R"({"callType":"Voice","duration":5,"id":"c1"})",
     R"({"duration":"42","callType":2,"message":"m"})",
     {R"("callType":"Voice")", R"("duration":5)", R"("id":"c1")", R"("message":"m")"}},
    {"channelInvitation",
     "",
     "{}",
     {R"({"incoming":true,"id":"","channelUri":"","inviteMessage":"","userUri":"","status":"Unknown","timestamp":"0"})"}},
    {"channelInvitation",
     "",
     R"({"id":"i1","status":"Accepted","timestamp":"1700000000123","incoming":false})",
     {R"("incoming":false,"id":"i1")", R"("status":"Accepted","timestamp":"1700000000123")"}},
    {"channelInvitation",
     R"({"status":"Pending","timestamp":"9"})",
     R"({"status":"Bogus","timestamp":""})",
     {R"("status":"Unknown","timestamp":"0")"}},
    {"channelInvitation", R"({"timestamp":"9"})", R"({"id":"i2"})", {R"("timestamp":"0")"}},
    {"channelInvitation",
     R"({"timestamp":"9"})",
     R"({"timestamp":"18446744073709551615"})",
     {R"("timestamp":"18446744073709551615")"}},
    {"channel",
     "",
     R"({"uri":"u","status":"Created","creationTime":"1999999","lastModificationTime":"999"})",
     {R"("status":"Created","mostRecentError":"","uri":"u")", R"("creationTime":"1999000","lastModificationTime":"0")",
      "!\"location\""}},
    {"channel", R"({"status":"Created"})", R"({"status":"Nope"})", {R"("status":"Unknown")"}},
    {"channel",
     R"({"creationTime":"5000","lastModificationTime":"7000"})",
     R"({"creationTime":"abc","lastModificationTime":""})",
     {R"("creationTime":"0","lastModificationTime":"7000")"}},
    {"channel", place, R"({"location":{"city":"Bonn"}})", {R"(,"location":{"city":"Bonn"},"creationTime")"}},
    {"channel",
     place,
     R"({"displayName":"D"})",
     {R"("location":{"address":"Main St","city":"X","country":"DE","latitude":"1","longitude":"2"})"}},
    {"channel", "", R"({"location":{"latitude":"1"}})", {"!\"location\""}},
    {"channel",
     "",
     R"({"location":{"latitude":"1","longitude":"2","city":""}})",
     {R"("location":{"latitude":"1","longitude":"2"})"}},
    {"channel", "", R"({"location":"Bonn"})", {"!\"location\""}},
    {"channel",
     R"({"displayName":"D","subscriberCount":4,"badge":true,"pin":"p"})",
     R"({"uri":"x","badge":1})",
     {R"({"pin":"p",)", R"("uri":"x")", R"("displayName":"D")", R"("subscriberCount":4)", R"("badge":true)",
      R"("isNewPushedChannel":false})"}},
    // The core sends its counts as decimal text.
    {"channel",
     R"({"subscriberCount":4,"invitationsSent":1})",
     R"({"subscriberCount":"12","invitationsSent":"many"})",
     {R"("subscriberCount":12)", R"("invitationsSent":1)"}},
};

TEST(RecordJsonTest, ReadOverABaseAndWrittenAgain) {
    for (const Row& row : rows) {
        const QString written = readers.at(row.record)(row.base, row.element);
        for (const QString& piece : row.pieces) {
            if (piece.startsWith('!'))
                EXPECT_FALSE(written.contains(piece.mid(1)))
                    << row.record << " " << row.element << ": " << written.toStdString();
            else
                EXPECT_TRUE(written.contains(piece)) << row.record << " " << row.element << ": "
                                                     << written.toStdString() << "\n  lacks " << piece.toStdString();
        }
    }
}

TEST(RecordJsonTest, ChannelsHoldSecondsAndReplaceTheirLocation) {
    Channel channel;
    fromJson(channel, JsonText(place).element());
    fromJson(channel, JsonText(R"({"creationTime":"1999999","location":{"city":"Bonn"}})").element());
    EXPECT_EQ(channel.fields().creationTime, 1999);
    Location bonn;
    bonn.setCity("Bonn");
    EXPECT_EQ(channel.fields().location, bonn);
    // Written back as milliseconds: the core never sees its times shrink.
    Channel again;
    fromJson(again,
             JsonText(writtenObject([&](const QSharedPointer<JsonWriter>& w) { toJson(channel, w); })).element());
    EXPECT_EQ(again, channel);
    EXPECT_NE(again, Channel());
}

TEST(RecordJsonTest, EqualityAndNumbersThatAreNoEnumerationValue) {
    const Category category(4, "Friends", true);
    Category read;
    fromJson(read,
             JsonText(writtenObject([&](const QSharedPointer<JsonWriter>& w) { toJson(category, w); })).element());
    EXPECT_EQ(read, category);
    EXPECT_NE(read, Category(4, "Friends", false));

    CallEvent event;
    event.editFields().callType = 7;
    event.editFields().eventType = 99;
    EXPECT_TRUE(writtenObject([&](const QSharedPointer<JsonWriter>& w) {
                    toJson(event, w);
                }).startsWith(R"({"callType":"","duration":0,"eventType":"",)"));
    CallEvent copy = event;
    EXPECT_EQ(copy, event);
    copy.setUserUri("u");
    EXPECT_NE(copy, event);
    EXPECT_EQ(event.userUri(), "");

    const ChannelInvitation fresh;
    EXPECT_TRUE(fresh.incoming());
    EXPECT_EQ(fresh.status(), ChannelInvitationStatus::Unknown);
    EXPECT_EQ(fresh.timestamp(), 0);
    ChannelInvitation invitation;
    fromJson(
        invitation,
        JsonText(R"({"id":"i","channelUri":"c","inviteMessage":"m","userUri":"u","timestamp":"5","status":"Error"})")
            .element());
    const ChannelInvitation copied = invitation;
    EXPECT_EQ(copied, invitation);
    EXPECT_EQ(copied.channelUri(), "c");
    EXPECT_EQ(copied.status(), ChannelInvitationStatus::Error);
    EXPECT_NE(copied, fresh);
}

}  // namespace
}  // namespace pav
