// The JSON forms of the core's records that the UI mirrors: contacts, conversations, conference
// and contact invitations, file transfers, profile boxes and their items, recent updates and the
// channel-owner profile. Each row reads an element over a base record and names the text the
// record then writes, whole (in member order) or in pieces.
#include "iface/tests/support.h"
#include "libpav/tests/RecordTable.h"
#include "pav/ChannelOwnerProfile.h"
#include "pav/ChannelOwnerProfileError.h"
#include "pav/ConferenceInvitation.h"
#include "pav/Contact.h"
#include "pav/Conversation.h"
#include "pav/EmailInvitationProperties.h"
#include "pav/FileTransfer.h"
#include "pav/PendingContact.h"
#include "pav/ProfileBox.h"
#include "pav/ProfileBoxItem.h"
#include "pav/RecentUpdate.h"
#include "pav/RecentUpdateJsonAdapter.h"
#include "pav/Tpa.h"
#include "pav/TpaDownloadInvitation.h"
#include "pav/TpaJoinInvitation.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace pav {
namespace {

using test::expectRoundTrip;
using test::JsonText;
using test::readOverBase;
using test::writtenObject;

const std::map<QString, std::function<QString(const QString&, const QString&)>> readers = {
    {"conferenceInvitation", readOverBase<ConferenceInvitation>},
    {"fileTransfer", readOverBase<FileTransfer>},
    {"pendingContact", readOverBase<PendingContact>},
    {"profileBox", readOverBase<ProfileBox>},
    {"profileBoxItem", readOverBase<ProfileBoxItem>},
    {"recentUpdate", readOverBase<RecentUpdate>},
    {"tpa", readOverBase<Tpa>},
    {"tpaJoinInvitation", readOverBase<TpaJoinInvitation>},
    {"tpaDownloadInvitation", readOverBase<TpaDownloadInvitation>},
    {"channelOwnerProfile", readOverBase<ChannelOwnerProfile>},
    {"channelOwnerProfileError", readOverBase<ChannelOwnerProfileError>},
    {"contact", readOverBase<Contact>},
    {"conversation", readOverBase<Conversation>},
};

struct Row {
    const char* record;
    const char* base;
    const char* element;
    // The whole written object when it is "{...}", else pieces of it; a piece starting with
    // "!" must not be there.
    QStringList written;
};

const char* const invitation =
    R"({"id":"7","conferenceUri":"pavpim://conversation/AbC","invitee":"u1","invitor":"u2","timestamp":"1700000000000","status":"Pending"})";
const char* const transfer =
    R"({"id":"3","incoming":false,"status":"Progressing","abortReason":"","path":"/p","contentType":"audio/amr","description":"d","userUri":"u","totalSize":2048,"currentSize":100,"suggestedFilename":"f.amr"})";
const char* const pending =
    R"({"userUri":"u","id":"42","incoming":false,"read":true,"greeting":"hi","status":"Accepted","timestamp":"1700000000000","securityQuestion":"q?"})";
const char* const update =
    R"({"userUri":"u","newData":"b","oldData":"a","tpaUri":"t","read":false,"type":"DisplayName","timestamp":"1700000000","id":"5"})";
const char* const owner =
    R"({"name":"N","businessName":"B","emailAddress":"e","secondaryEmailAddress":"s","phoneNumber":"1","address":{"street":"S","city":"C","region":"R","postalCode":"P","country":"DE"}})";
const char* const conversation =
    R"({"invitor":"i","subject":"s","conversationUri":"pavpim://conversation/abc","isConference":true,"isChannel":false,"isChannelOwner":false,"channelUri":"","ownerUri":"o","participants":["p1","p2"],"initialParticipants":["p1"],"visible":true,"numMessages":"3","lastMessage":"40","messageTimestamp":"1700000000"})";

const Row rows[] = {
    // Conference invitations: the URI written lower-cased; no timestamp, or no unsigned number, is 0.
    {"conferenceInvitation",
     "",
     invitation,
     {R"({"id":"7","conferenceUri":"pavpim://conversation/abc","invitee":"u1","invitor":"u2","timestamp":"1700000000000","status":"Pending"})"}},
    {"conferenceInvitation", invitation, R"({"status":"Accepted"})", {R"("timestamp":"0","status":"Accepted")"}},
    {"conferenceInvitation", invitation, R"({"timestamp":"-5"})", {R"("timestamp":"0")"}},
    {"conferenceInvitation", invitation, R"({"timestamp":5})", {R"("timestamp":"0")"}},
    {"conferenceInvitation", "", R"({"timestamp":"18446744073709551615"})", {R"("timestamp":"18446744073709551615")"}},
    // File transfers: sizes are numbers both ways.
    {"fileTransfer",
     "",
     "{}",
     {R"({"id":"","incoming":true,"status":"","abortReason":"","path":"","contentType":"","description":"","userUri":"","totalSize":0,"currentSize":0,"suggestedFilename":""})"}},
    {"fileTransfer", "", transfer, {transfer}},
    {"fileTransfer",
     transfer,
     R"({"id":"3","currentSize":512})",
     {R"({"id":"3","incoming":false,"status":"Progressing","abortReason":"","path":"/p","contentType":"audio/amr","description":"d","userUri":"u","totalSize":2048,"currentSize":512,"suggestedFilename":"f.amr"})"}},
    {"fileTransfer",
     transfer,
     R"({"totalSize":"4096","currentSize":5000000000})",
     {R"("totalSize":2048,"currentSize":100)"}},
    // Contact invitations: the id bare on the wire, short statuses ignored, unknown ones New.
    {"pendingContact", "", pending, {pending}},
    {"pendingContact",
     "",
     "{}",
     {R"({"userUri":"","id":"-1","incoming":true,"read":false,"greeting":"","status":"New","timestamp":"0"})"}},
    {"pendingContact", pending, R"({"status":"Ok"})", {R"("status":"Accepted")"}},
    {"pendingContact", pending, R"({"status":"Maybe"})", {R"("status":"New")"}},
    {"pendingContact", pending, R"({"status":"Rejected","timestamp":""})", {R"("status":"Rejected","timestamp":"0")"}},
    {"pendingContact", pending, R"({"read":false})", {R"("id":"42","incoming":false,"read":false,"greeting":"hi")"}},
    // Profile boxes and their items: texts and the read flag; a null flag is no flag.
    {"profileBox",
     "",
     R"({"boxId":"pavpim://profile/box/1","tpaUri":"t","userUri":"u","read":true})",
     {R"({"tpaUri":"t","boxId":"pavpim://profile/box/1","userUri":"u"})"}},
    {"profileBox",
     R"({"boxId":"b","tpaUri":"t","userUri":"u"})",
     R"({"userUri":"v"})",
     {R"({"tpaUri":"t","boxId":"b","userUri":"v"})"}},
    {"profileBoxItem",
     "",
     R"({"itemId":"i","read":true,"timestamp":"123","parentBoxId":"b","text":"x","tpaUri":"t","icon":"h"})",
     {R"({"tpaUri":"t","icon":"h","itemId":"i","read":true,"timestamp":"123","text":"x","parentBoxId":"b"})"}},
    {"profileBoxItem",
     R"({"itemId":"i","read":true,"icon":"h"})",
     R"({"itemId":"i","read":null})",
     {R"("icon":"h","itemId":"i","read":true)"}},
    // Recent updates: a change with only "id" and "read" changes only the flag.
    {"recentUpdate", "", update, {update}},
    {"recentUpdate",
     update,
     R"({"id":"5","read":true})",
     {R"({"userUri":"u","newData":"b","oldData":"a","tpaUri":"t","read":true,"type":"DisplayName","timestamp":"1700000000","id":"5"})"}},
    {"recentUpdate", update, R"({"type":null,"timestamp":""})", {R"("type":"DisplayName","timestamp":"1700000000")"}},
    {"recentUpdate", update, R"({"timestamp":"12x"})", {R"("timestamp":"0")"}},
    // Applications and their invitations: a mistyped or absent member keeps the field; times are
    // texts only; the download invitation's read flag is never written.
    {"tpa",
     "",
     R"({"appName":"N","uri":"t","gid":"100","pcid":"p","appAuthor":"A","appIcon":"i","ignoreJoin":true,"ignoreDownload":true,"bazaarlyId":"z","isInternal":true})",
     {R"({"uri":"t","pcid":"p","isInternal":true,"gid":"100","appAuthor":"A","appIcon":"i","appName":"N","ignoreJoin":true,"ignoreDownload":true,"bazaarlyId":"z"})"}},
    {"tpa",
     R"({"uri":"t","ignoreJoin":true,"ignoreDownload":true,"isInternal":true,"gid":"1"})",
     R"({"gid":100,"isInternal":"no","appIcon":"j"})",
     {R"({"uri":"t","pcid":"","isInternal":true,"gid":"1","appAuthor":"","appIcon":"j","appName":"","ignoreJoin":true,"ignoreDownload":true,"bazaarlyId":""})"}},
    {"tpa", "", "{}", {R"("isInternal":false,)", R"("ignoreJoin":false,"ignoreDownload":false)"}},
    // The core writes the application's id as a number.
    {"tpa", "", R"({"uri":"t","pcid":9101})", {R"({"uri":"t","pcid":"9101",)"}},
    {"tpa", R"({"uri":"t","pcid":"p"})", R"({"pcid":-5})", {R"("pcid":"-5")"}},
    {"tpaJoinInvitation",
     "",
     R"({"expiryTime":"99","id":"j","tpaUri":"t","status":"s","userUri":"u"})",
     {R"({"tpaUri":"t","status":"s","id":"j","userUri":"u","expiryTime":"99"})"}},
    {"tpaJoinInvitation", R"({"id":"j","expiryTime":"99"})", R"({"expiryTime":100})", {R"("expiryTime":"99")"}},
    {"tpaDownloadInvitation",
     "",
     R"({"read":true,"timestamp":"5","id":"d","tpaUri":"t","status":"s","userUri":"u"})",
     {R"({"tpaUri":"t","status":"s","id":"d","userUri":"u","timestamp":"5"})"}},
    {"tpaDownloadInvitation", R"({"id":"d","timestamp":"5"})", R"({"timestamp":6})", {R"("timestamp":"5")", "!read"}},
    // The channel owner's profile keeps its address when the element has none.
    {"channelOwnerProfile", "", owner, {owner}},
    {"channelOwnerProfile",
     owner,
     R"({"name":"M"})",
     {R"({"name":"M","businessName":"B","emailAddress":"e","secondaryEmailAddress":"s","phoneNumber":"1","address":{"street":"S","city":"C","region":"R","postalCode":"P","country":"DE"}})"}},
    {"channelOwnerProfile",
     owner,
     R"({"address":{"city":"X"}})",
     {R"("address":{"street":"S","city":"X","region":"R")"}},
    {"channelOwnerProfile", "", "{}", {R"("phoneNumber":"","address":{"street":"","city":"")"}},
    {"channelOwnerProfileError",
     "",
     R"({"error":"NetworkFailure","cookie":"c"})",
     {R"({"error":"NetworkFailure","cookie":"c"})"}},
    {"channelOwnerProfileError", "", R"({"error":"Nope"})", {R"({"error":"Unknown","cookie":""})"}},
    // Contacts: "pins" replaces the list, "pin" only stands in when "pins" is no array.
    {"contact",
     "",
     "{}",
     {R"({"uri":"","avatarHash":"","pins":[],"displayName":"","nickname":"","emailAddress":"","showBusy":false,"currentStatus":"","personalMessage":"","personalMessageTpaUri":"","personalMessageTimestamp":"0","nowPlayingMessage":"","showLocationTimezone":false,"location":"","timezone":"","blockRecentUpdates":false,"ecoid":"","maxVcardSize":0})"}},
    {"contact", "", R"({"pin":"2a3b4c5d"})", {R"("pins":["2a3b4c5d"])"}},
    {"contact", "", R"({"pins":["a","b"],"pin":"c"})", {R"("pins":["a","b"])"}},
    {"contact", "", R"({"pins":{"x":"a"},"pin":"p"})", {R"("pins":["p"])"}},
    {"contact", "", R"({"pins":[1,"b"]})", {R"("pins":["","b"])"}},
    {"contact",
     R"({"pins":["a"],"installedApps":["x"]})",
     R"({"displayName":"D"})",
     {R"("pins":["a"],"displayName":"D")", "!installedApps"}},
    {"contact",
     R"({"personalMessageTimestamp":"77"})",
     R"({"personalMessageTimestamp":""})",
     {R"("personalMessageTimestamp":"77")"}},
    {"contact",
     R"({"personalMessageTimestamp":"77"})",
     R"({"personalMessageTimestamp":"7.5"})",
     {R"("personalMessageTimestamp":"0")"}},
    {"contact",
     "",
     R"({"uri":"pavpim://user/id/3","emailAddress":"a@b","ecoid":"e","maxVcardSize":65536,"showBusy":true,"currentStatus":"Busy"})",
     {R"({"uri":"pavpim://user/id/3",)", R"("emailAddress":"a@b","showBusy":true,"currentStatus":"Busy")",
      R"("ecoid":"e","maxVcardSize":65536})"}},
    // Conversations: numbers only from texts that are numbers; lists replaced whole.
    {"conversation",
     "",
     "{}",
     {R"({"invitor":"","subject":"","conversationUri":"","isConference":false,"isChannel":false,"isChannelOwner":false,"channelUri":"","ownerUri":"","participants":[],"initialParticipants":[],"visible":false,"numMessages":"0","lastMessage":"0","messageTimestamp":"0"})"}},
    {"conversation", "", conversation, {conversation}},
    {"conversation",
     conversation,
     R"({"numMessages":"12","lastMessage":"49"})",
     {R"("participants":["p1","p2"],"initialParticipants":["p1"],"visible":true,"numMessages":"12","lastMessage":"49")"}},
    {"conversation",
     conversation,
     R"({"numMessages":"12a","lastMessage":41})",
     {R"("numMessages":"3","lastMessage":"40")"}},
    {"conversation",
     conversation,
     R"({"numMessages":"-3","lastMessage":" 5"})",
     {R"("numMessages":"-3","lastMessage":"40")"}},
    {"conversation",
     conversation,
     R"({"numMessages":"9223372036854775808","lastMessage":"-9223372036854775808"})",
     {R"("numMessages":"3","lastMessage":"-9223372036854775808")"}},
    {"conversation",
     conversation,
     R"({"participants":["p2"]})",
     {R"("participants":["p2"],"initialParticipants":["p1"])"}},
};

TEST(CoreRecordJsonTest, ReadOverABaseAndWrittenAgain) {
    for (const Row& row : rows) {
        const QString written = readers.at(row.record)(row.base, row.element);
        for (const QString& piece : row.written) {
            const std::string where = std::string(row.record) + " " + row.element + ": " + written.toStdString();
            if (piece.startsWith('{') && piece.endsWith('}'))
                EXPECT_EQ(written, piece) << where;
            else if (piece.startsWith('!'))
                EXPECT_FALSE(written.contains(piece.mid(1))) << where;
            else
                EXPECT_TRUE(written.contains(piece)) << where << "\n  lacks " << piece.toStdString();
        }
    }
}

TEST(CoreRecordJsonTest, WrittenAndReadBackIsEqual) {
    expectRoundTrip<FileTransfer>(transfer);
    expectRoundTrip<PendingContact>(pending);
    expectRoundTrip<RecentUpdate>(update);
    expectRoundTrip<ChannelOwnerProfile>(owner);
    expectRoundTrip<Conversation>(conversation);
    expectRoundTrip<Tpa>(R"({"uri":"t","gid":"1","isInternal":true,"ignoreDownload":true})");
    expectRoundTrip<TpaJoinInvitation>(R"({"id":"j","expiryTime":"9","status":"s"})");
    expectRoundTrip<ProfileBoxItem>(R"({"itemId":"i","read":true,"timestamp":"123","text":"x"})");
    expectRoundTrip<Contact>(R"({"uri":"u","pins":["a","b"],"personalMessageTimestamp":"-4","maxVcardSize":3})");
    expectRoundTrip<ConferenceInvitation>(R"({"id":"7","conferenceUri":"pavpim://conversation/abc","timestamp":"9"})");
}

TEST(CoreRecordJsonTest, ContactNamesPinsAndPlaceholders) {
    Contact contact;
    EXPECT_TRUE(contact.isPlaceholder());
    EXPECT_EQ(contact.pin(), "");
    EXPECT_EQ(contact.name(), "");
    fromJson(contact, JsonText("{}").element());
    EXPECT_FALSE(contact.isPlaceholder());

    fromJson(contact, JsonText(R"({"pins":["2a3b4c5d","11111111"],"emailAddress":"a@b"})").element());
    EXPECT_EQ(contact.pin(), "2a3b4c5d");
    EXPECT_EQ(contact.name(), "2A3B4C5D");
    Contact named = contact;
    named.setDisplayName("Dee");
    EXPECT_EQ(named.name(), "Dee");
    named.setNickname("Nick");
    EXPECT_EQ(named.name(), "Nick");
    EXPECT_EQ(contact.name(), "2A3B4C5D");
    // A name the core gave from a PIN, in either case, reads in one form on every phone.
    for (const char* const pinName : {"2a3b4c5d", "2A3B4C5D", "11111111"}) {
        Contact pinNamed = contact;
        pinNamed.setDisplayName(pinName);
        EXPECT_EQ(pinNamed.name(), QString(pinName).toUpper()) << pinName;
    }
    contact.setPins({});
    EXPECT_EQ(contact.name(), "a@b");

    const Contact built("u", "e", "d", "", "s", "pm", true, 5, "np", true, "l", "tz", true, "abcdef01", {"app"}, "eco",
                        9);
    EXPECT_TRUE(built.isPlaceholder());
    EXPECT_EQ(built.pins(), QStringList{"abcdef01"});
    EXPECT_EQ(built.name(), "d");
    EXPECT_EQ(built.maxVcardSize(), 9);
    EXPECT_NE(built, Contact());
}

TEST(CoreRecordJsonTest, ConversationsAndInvitations) {
    Conversation conversation("pavpim://conversation/abc", "Me", "s", false, {"x", "", "y"});
    EXPECT_EQ(conversation.firstParticipantOtherThan(""), "x");
    EXPECT_EQ(conversation.firstParticipantOtherThan("x"), "");
    EXPECT_EQ(Conversation("c", "o", "s", false, {"x", "x"}).firstParticipantOtherThan("x"), "");
    Conversation copy = conversation;
    copy.setVisible(true);
    EXPECT_NE(copy, conversation);
    EXPECT_FALSE(conversation.visible());
    copy = conversation;
    copy.setParticipants({"y", "", "x"});
    EXPECT_NE(copy, conversation);
    copy.setParticipants({"x", "", "y"});
    EXPECT_EQ(copy, conversation);

    ConferenceInvitation invitation;
    fromJson(invitation, JsonText(R"({"conferenceUri":"pavpim://conversation/AbC","timestamp":"5"})").element());
    EXPECT_EQ(invitation.conferenceUri(), "pavpim://conversation/AbC");
    EXPECT_EQ(ConferenceInvitation("i", "c", "a", "b", 5, "s").timestamp(), 5);

    PendingContact contact;
    fromJson(contact, JsonText(R"({"id":"42","status":"BadPassword","timestamp":"18446744073709551615"})").element());
    EXPECT_EQ(contact.id(), "pavpim://invitationid/42");
    EXPECT_EQ(contact.status(), PendingContactStatus::BadPassword);
    EXPECT_EQ(contact.timestamp(), Q_UINT64_C(18446744073709551615));
    PendingContact bare;
    bare.editFields().id = "42";
    EXPECT_TRUE(test::writtenRecord(bare).contains(R"("id":"-1")"));
}

TEST(CoreRecordJsonTest, RecentUpdateChangesCarryTheIdAndWhatDiffers) {
    RecentUpdate current;
    fromJson(current, JsonText(update).element());
    const RecentUpdateJsonAdapter adapter;
    const auto changes = [&](const RecentUpdate& changed) {
        return writtenObject([&](const QSharedPointer<JsonWriter>& w) {
            adapter.changesToJson(current, changed, w->addChild("elements", JsonWriter::Array));
        });
    };
    RecentUpdate read = current;
    read.setRead(true);
    EXPECT_EQ(changes(read), R"({"elements":[{"id":"5","read":true}]})");
    EXPECT_EQ(changes(current), R"({"elements":[{"id":"5"}]})");
    RecentUpdate other;
    fromJson(other,
             JsonText(R"({"id":"6","userUri":"v","newData":"n","oldData":"o","tpaUri":"x","type":"T","timestamp":"9"})")
                 .element());
    EXPECT_EQ(
        changes(other),
        R"({"elements":[{"id":"5","newData":"n","oldData":"o","tpaUri":"x","timestamp":"9","type":"T","userUri":"v"}]})");
}

TEST(CoreRecordJsonTest, EmailInvitationProperties) {
    const EmailInvitationProperties none(1, "me@x", "you@y", "", "", "", "", -1);
    EXPECT_FALSE(none.hasCategoryId());
    EXPECT_EQ(none.subject(), "");
    EXPECT_FALSE(none.subject().isNull());
    const EmailInvitationProperties first(1, "me@x", "you@y", "s", "g", "q", "a", 0);
    EXPECT_TRUE(first.hasCategoryId());
    EXPECT_EQ(first.securityAnswer(), "a");
    EXPECT_EQ(first.remoteAddress(), "you@y");
}

TEST(CoreRecordJsonTest, ApplicationRecordsCompareEveryFieldAndCopyOnWrite) {
    const Tpa tpa("t", "N", "p", "1", "A", "i", true, false, "z", true);
    Tpa copy = tpa;
    fromJson(copy, JsonText(R"({"ignoreDownload":true})").element());
    EXPECT_FALSE(tpa.ignoreDownload());
    EXPECT_TRUE(copy.ignoreJoin());
    EXPECT_TRUE(copy.isInternal());
    EXPECT_NE(copy, tpa);
    EXPECT_EQ(Tpa("t", "N", "p", "1", "A", "i", true, false, "z", true), tpa);
    const TpaDownloadInvitation unread("t", "s", "d", "u", "5", false);
    EXPECT_NE(TpaDownloadInvitation("t", "s", "d", "u", "5", true), unread);
    EXPECT_EQ(TpaJoinInvitation("t", "s", "j", "u", "9").expiryTime(), "9");
    EXPECT_EQ(Tpa(), Tpa("", "", "", "", "", "", false, false, "", false));
}

}  // namespace
}  // namespace pav
