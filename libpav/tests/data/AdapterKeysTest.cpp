// Every adapter of the UI's lists: the key of the record read from an element is the key read from
// the element alone (the live lists index by the one and look up by the other), for mixed-case,
// missing and mistyped keys; and the key a request carries.
#include "iface/tests/support.h"
#include "jsonapi/tests/JsonText.h"
#include "pav/CallEventJsonAdapter.h"
#include "pav/ChannelPost.h"
#include "pav/ChannelPostComment.h"
#include "pav/ConferenceInvitationJsonAdapter.h"
#include "pav/Contact.h"
#include "pav/Conversation.h"
#include "pav/FileTransferJsonAdapter.h"
#include "pav/GroupContactJsonAdapter.h"
#include "pav/GroupConversationJsonAdapter.h"
#include "pav/GroupEventJsonAdapter.h"
#include "pav/GroupListCommentJsonAdapter.h"
#include "pav/GroupListItemJsonAdapter.h"
#include "pav/GroupListJsonAdapter.h"
#include "pav/GroupPictureJsonAdapter.h"
#include "pav/GroupRestoreStatusJsonAdapter.h"
#include "pav/LocationJsonAdapter.h"
#include "pav/PendingContactJsonAdapter.h"
#include "pav/PictureTransferJsonAdapter.h"
#include "pav/PinToUser.h"
#include "pav/ProfileBoxItemJsonAdapter.h"
#include "pav/ProfileBoxJsonAdapter.h"
#include "pav/RecentUpdateJsonAdapter.h"
#include "pav/StatusJsonAdapter.h"
#include "pav/TPADownloadInvitationJsonAdapter.h"
#include "pav/TpaJoinInvitationJsonAdapter.h"
#include "pav/TpaJsonAdapter.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

using test::JsonText;
using test::writtenObject;

struct Keys {
    const char* member;
    // What writeKey writes for the key "K"; empty when it writes nothing.
    const char* written;
    // Key of the element {member: "MiXed/Case"} and of {}.
    const char* mixed;
    const char* none;
    // False where an element without a text key gives a key that its record does not have (the
    // contact invitations' prefix alone); the lists never get such elements from the core.
    bool keylessAgree = true;
};

template <class T>
void expectKeys(const JsonAdapter<T, QString>& adapter, const Keys& keys) {
    const QString member = QString::fromLatin1(keys.member);
    const QStringList elements = {"{\"" + member + R"(":"MiXed/Case","other":"x"})", "{}", "{\"" + member + "\":5}",
                                  "{\"" + member + R"(":""})"};
    for (const QString& element : elements) {
        if (!keys.keylessAgree && !element.contains(QLatin1String(":\""))) continue;
        const JsonText text(element);
        EXPECT_EQ(adapter.key(adapter.fromJson(text.element(), T())), adapter.keyFromJson(text.element()))
            << keys.member << " " << element.toStdString();
    }
    EXPECT_EQ(adapter.keyFromJson(JsonText(elements.at(0)).element()), keys.mixed) << keys.member;
    EXPECT_EQ(adapter.keyFromJson(JsonText(elements.at(1)).element()), keys.none) << keys.member;
    EXPECT_EQ(writtenObject([&](const QSharedPointer<JsonWriter>& w) { adapter.writeKey("K", w); }), keys.written)
        << keys.member;
}

TEST(AdapterKeysTest, TheRecordsKeyIsTheElementsKey) {
    const Keys id{"id", R"({"id":"K"})", "MiXed/Case", ""};
    expectKeys(CallEventJsonAdapter(), id);
    expectKeys(ConferenceInvitationJsonAdapter(), id);
    expectKeys(FileTransferJsonAdapter(), id);
    expectKeys(LocationJsonAdapter(), id);
    expectKeys(PictureTransferJsonAdapter(), id);
    expectKeys(RecentUpdateJsonAdapter(), id);
    expectKeys(TpaJoinInvitationJsonAdapter(), id);
    expectKeys(TPADownloadInvitationJsonAdapter(), id);
    expectKeys(TpaJsonAdapter(), {"uri", R"({"uri":"K"})", "MiXed/Case", ""});
    expectKeys(*StructJsonAdapter<ChannelPost, QString>::create("id"), id);
    expectKeys(*StructJsonAdapter<ChannelPostComment, QString>::create("id"), id);
    expectKeys(PendingContactJsonAdapter(),
               {"id", R"({"id":"K"})", "pavpim://invitationid/MiXed/Case", "pavpim://invitationid/", false});
    expectKeys(ProfileBoxJsonAdapter(), {"boxId", R"({"boxId":"K"})", "MiXed/Case", ""});
    expectKeys(ProfileBoxItemJsonAdapter(), {"itemId", R"({"itemId":"K"})", "MiXed/Case", ""});
    expectKeys(*StructJsonAdapter<Contact, QString>::create("uri"), {"uri", R"({"uri":"K"})", "MiXed/Case", ""});
    expectKeys(*StructJsonAdapter<Conversation, QString>::create("conversationUri"),
               {"conversationUri", R"({"conversationUri":"K"})", "MiXed/Case", ""});
    expectKeys(*PinToUser::jsonAdapter(), {"pin", R"({"pin":"K"})", "MiXed/Case", ""});

    const Keys uri{"uri", R"({"uri":"K"})", "MiXed/Case", ""};
    expectKeys(GroupContactJsonAdapter(), uri);
    expectKeys(GroupConversationJsonAdapter(), uri);
    expectKeys(GroupListJsonAdapter(), uri);
    expectKeys(GroupListItemJsonAdapter(), {"itemId", R"({"itemId":"K"})", "MiXed/Case", ""});
    expectKeys(GroupListCommentJsonAdapter(), {"messageId", R"({"messageId":"K"})", "MiXed/Case", ""});
    expectKeys(GroupEventJsonAdapter(), {"uri", "{}", "mixed/case", ""});
    expectKeys(GroupPictureJsonAdapter(), {"uri", "{}", "mixed/case", ""});
    expectKeys(GroupRestoreStatusJsonAdapter(), {"restoreStatusId", R"({"restoreStatusId":"K"})", "mixed/case", ""});
}

TEST(AdapterKeysTest, StatusesAreKeyedByNumber) {
    const StatusJsonAdapter adapter;
    for (const char* element : {R"({"id":7,"status":"Away"})", "{}", R"({"id":"7"})", R"({"id":4294967296})"}) {
        const JsonText text(element);
        EXPECT_EQ(adapter.key(adapter.fromJson(text.element(), StatusType())), adapter.keyFromJson(text.element()))
            << element;
    }
    EXPECT_EQ(adapter.keyFromJson(JsonText(R"({"id":7})").element()), 7);
    EXPECT_EQ(adapter.keyFromJson(JsonText(R"({"id":"7"})").element()), 0);
    EXPECT_EQ(writtenObject([&](const QSharedPointer<JsonWriter>& w) { adapter.writeKey(7, w); }), R"({"id":7})");
}

// Each adapter appends one unnamed object to the array; locations go out without their id, status
// changes never carry the read-only flag.
TEST(AdapterKeysTest, AdaptersAppendOneObject) {
    const auto appended = [](auto write) {
        return writtenObject([&](const QSharedPointer<JsonWriter>& w) { write(w->addChild("e", JsonWriter::Array)); });
    };
    Location place;
    place.readJson(JsonText(R"({"id":"9","uiId":"u","latitude":"1","city":"Bonn"})").element());
    EXPECT_EQ(
        appended([&](const auto& a) { LocationJsonAdapter().toJson(place, a); }),
        R"({"e":[{"uiId":"u","latitude":"1","longitude":"","altitude":"","horizontalAccuracy":"","name":"","country":"","state":"","city":"Bonn","street":"","postalCode":""}]})");
    const StatusJsonAdapter statuses;
    const StatusType busy(4, true, false, "Busy");
    EXPECT_EQ(appended([&](const auto& a) { statuses.toJson(busy, a); }),
              R"({"e":[{"id":4,"status":"Busy","showBusy":true,"readOnly":false}]})");
    EXPECT_EQ(appended([&](const auto& a) { statuses.changesToJson(busy, StatusType(4, true, true, "Busy"), a); }),
              R"({"e":[{"id":4}]})");
    EXPECT_EQ(appended([&](const auto& a) { statuses.changesToJson(busy, StatusType(4, false, false, "Out"), a); }),
              R"({"e":[{"id":4,"status":"Out","showBusy":false}]})");
    const CallEventJsonAdapter calls;
    EXPECT_EQ(
        appended([&](const auto& a) {
            calls.toJson(calls.fromJson(JsonText(R"({"id":"c","callType":"Voice"})").element(), CallEvent()), a);
        }),
        R"({"e":[{"callType":"Voice","duration":0,"eventType":"Unknown","id":"c","incoming":false,"message":"","userUri":""}]})");
    // The contact invitations' key goes out as the record holds it.
    EXPECT_EQ(writtenObject([&](const QSharedPointer<JsonWriter>& w) {
                  PendingContactJsonAdapter().writeKey("pavpim://invitationid/4", w);
              }),
              R"({"id":"pavpim://invitationid/4"})");
}

}  // namespace
}  // namespace pav
