// The records of the UI's groups data that the group managers read: the group with its change
// element and icon paths, the timeline update, the group chat message and the groups service's
// global variables; each row reads an element over a base and names what is written or stored.
#include "iface/tests/support.h"
#include "libpav/tests/RecordTable.h"
#include "pav/GlobalVar.h"
#include "pav/Group.h"
#include "pav/GroupConversationManager.h"
#include "pav/GroupGlobalVarsJsonAdapter.h"
#include "pav/GroupInvitationManager.h"
#include "pav/GroupJsonAdapter.h"
#include "pav/GroupManager.h"
#include "pav/GroupMessageJsonAdapter.h"
#include "pav/GroupTimelineJsonAdapter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace pav {
namespace {

using test::JsonText;
using test::readOverBase;

Group groupFrom(const QString& element) {
    Group group;
    fromJson(group, JsonText(element).element());
    return group;
}

TEST(GroupDataRecordsTest, AGroupReadsItsMembersAndWritesWhatThePagesSendBack) {
    const Group fresh;
    EXPECT_EQ(fresh.icon(), "0");
    EXPECT_TRUE(fresh.allowNonAdminToInvite());
    EXPECT_TRUE(fresh.showThisGroupsChatMessagesInTheMessageApp());
    EXPECT_FALSE(fresh.isAdmin() || fresh.isGroupUpdated() || fresh.ignoreUpdatesForThisGroup() ||
                 fresh.isMembersUpated() || fresh.canRequestAdminByPassword());
    struct Row {
        const char* base;
        const char* element;
        const char* written;
    };
    const Row rows[] = {
        {"", "{}",
         R"({"description":"","name":"","isAdmin":false,"allowNonAdminToInvite":true,"icon":"0","customIcon":"",)"
         R"("isGroupUpdated":false,"isChatsUpdated":false,"isListsUpdated":false,"isPicturesUpdated":false,)"
         R"("isCalendarUpdated":false,"canRequestAdminByPassword":false})"},
        {"",
         R"({"uri":"tuqpim://group/1","name":"Team","description":"D","isAdmin":true,"icon":"7","customIcon":"/c.png",)"
         R"("isGroupUpdated":true,"isChatsUpdated":true,"isListsUpdated":true,"isPicturesUpdated":true,)"
         R"("isCalendarUpdated":true,"canRequestAdminByPassword":true,"allowNonAdminToInvite":false,)"
         R"("isMembersUpated":true,"ignoreUpdatesForThisGroup":true,"showThisGroupsChatMessagesInTheMessageApp":false})",
         R"({"description":"D","name":"Team","isAdmin":true,"allowNonAdminToInvite":false,"icon":"7",)"
         R"("customIcon":"/c.png","isGroupUpdated":true,"isChatsUpdated":true,"isListsUpdated":true,)"
         R"("isPicturesUpdated":true,"isCalendarUpdated":true,"canRequestAdminByPassword":true,)"
         R"("uri":"tuqpim://group/1"})"},
        // Wrong JSON types and absent keys leave the fields.
        {R"({"uri":"U","name":"N","isAdmin":true})", R"({"name":5,"isAdmin":"no","icon":null,"uri":["x"]})",
         R"({"description":"","name":"N","isAdmin":true,"allowNonAdminToInvite":true,"icon":"0","customIcon":"",)"
         R"("isGroupUpdated":false,"isChatsUpdated":false,"isListsUpdated":false,"isPicturesUpdated":false,)"
         R"("isCalendarUpdated":false,"canRequestAdminByPassword":false,"uri":"U"})"},
    };
    for (const Row& row : rows) EXPECT_EQ(readOverBase<Group>(row.base, row.element), row.written) << row.element;
    const Group read = groupFrom(R"({"isMembersUpated":true,"ignoreUpdatesForThisGroup":true})");
    EXPECT_TRUE(read.isMembersUpated() && read.ignoreUpdatesForThisGroup());
    EXPECT_FALSE(read == fresh);
    EXPECT_TRUE(groupFrom("{}") == fresh);

    GroupJsonAdapter adapter;
    EXPECT_EQ(adapter.key(groupFrom(R"({"uri":"TUQPIM://Group/1"})")), "tuqpim://group/1");
    EXPECT_EQ(adapter.keyFromJson(JsonText(R"({"uri":"TUQPIM://Group/1"})").element()), "tuqpim://group/1");
    EXPECT_EQ(adapter.keyFromJson(JsonText("{}").element()), "");
}

TEST(GroupDataRecordsTest, TheChangeElementCarriesTheNameAndWhatDiffers) {
    const Group current = groupFrom(R"({"uri":"tuqpim://Group/1","name":"Team","icon":"3","description":"D"})");
    struct Row {
        const char* what;
        const char* changed;
        const char* element;
    };
    const Row rows[] = {
        {"equal, no custom icon", "{}", R"({"name":"Team","icon":"3","uri":"tuqpim://Group/1"})"},
        {"equal, with a custom icon on both", R"({"customIcon":"/p.png"})",
         R"({"name":"Team","customIcon":"/p.png","uri":"tuqpim://Group/1"})"},
        {"admin flag, update marks and ignore never go",
         R"({"isAdmin":true,"isGroupUpdated":true,"customIcon":"/p.png","ignoreUpdatesForThisGroup":true})",
         R"({"name":"Team","customIcon":"/p.png","uri":"tuqpim://Group/1"})"},
        {"the admin password flag", R"({"canRequestAdminByPassword":true,"customIcon":"/p.png"})",
         R"({"name":"Team","canRequestAdminByPassword":true,"customIcon":"/p.png","uri":"tuqpim://Group/1"})"},
        {"a new name alone", R"({"name":"Club","customIcon":"/p.png"})",
         R"({"name":"Club","customIcon":"/p.png","uri":"tuqpim://Group/1"})"},
    };
    for (const Row& row : rows) {
        Group changed = current;
        fromJson(changed, JsonText(row.changed).element());
        const QString text = test::writtenObject([&](const QSharedPointer<JsonWriter>& w) {
            GroupJsonAdapter().changesToJson(current, changed, w->addChild("e", JsonWriter::Array));
        });
        EXPECT_EQ(text, QString(R"({"e":[)") + row.element + "]}") << row.what;
        test::noteRequestTexts({text});
    }
    Group withIcon = current;
    fromJson(withIcon, JsonText(R"({"customIcon":"/p.png"})").element());
    const QString nameOnly = test::writtenObject([&](const QSharedPointer<JsonWriter>& w) {
        changesToJson(withIcon, withIcon, *w->addChild("e", JsonWriter::Object));
    });
    EXPECT_EQ(nameOnly, R"({"e":{"name":"Team"}})");
}

TEST(GroupDataRecordsTest, IconPathsTakeOnlyIconKeys) {
    const std::pair<QString, const char*> rows[] = {
        {QString(), "00"},          {"", "00"},   {"7", "07"},  {"07", "07"}, {"14", "14"}, {"a", "00"}, {"123", "00"},
        {"../../etc/passwd", "00"}, {"1/", "00"}, {" 7", "00"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GroupManager::iconPath(row.first), QString("asset:///images/GroupsIcons/") + row.second + ".png")
            << row.first.toStdString();
}

TEST(GroupDataRecordsTest, ACustomIconIsUsedOnlyWhenItNamesALocalFile) {
    QTemporaryDir dir;
    const QString picture = dir.filePath("team.png");
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png");
    file.close();
    const std::pair<QString, QString> rows[] = {
        {picture, picture},
        {"", "asset:///images/GroupsIcons/03.png"},
        {dir.filePath("missing.png"), "asset:///images/GroupsIcons/03.png"},
        {"team.png", "asset:///images/GroupsIcons/03.png"},
        {dir.path() + "/../" + QDir(dir.path()).dirName() + "/team.png", "asset:///images/GroupsIcons/03.png"},
        {dir.path(), "asset:///images/GroupsIcons/03.png"},
    };
    for (const auto& row : rows) {
        Group group = groupFrom(R"({"icon":"3"})");
        group.setCustomIcon(row.first);
        EXPECT_EQ(GroupManager::groupIconPath(group), row.second) << row.first.toStdString();
    }
}

TEST(GroupDataRecordsTest, ATimelineUpdateKeepsTheServiceTimeAndWritesNoNames) {
    struct Row {
        const char* base;
        const char* element;
        const char* written;
    };
    const char* const empty = R"({"itemId":"","calendarAppointmentUri":"","timestamp":"0","messageId":"",)"
                              R"("groupListUri":"","updateId":"","pictureUri":"","updateType":"","contactUri":""})";
    const Row rows[] = {
        {"", "{}", empty},
        {"",
         R"({"itemId":"I","calendarAppointmentUri":"C","timestamp":"1700000000123","messageId":"M","groupListUri":"L",)"
         R"("updateId":"U","pictureUri":"P","updateType":"PicturePost","contactUri":"K","name":"n","itemName":"i",)"
         R"("contactName":"c","isUnread":true})",
         R"({"itemId":"I","calendarAppointmentUri":"C","timestamp":"1700000000123","messageId":"M","groupListUri":"L",)"
         R"("updateId":"U","pictureUri":"P","updateType":"PicturePost","contactUri":"K"})"},
        {R"({"timestamp":"5"})", R"({"timestamp":""})",
         R"({"itemId":"","calendarAppointmentUri":"","timestamp":"5","messageId":"",)"
         R"("groupListUri":"","updateId":"","pictureUri":"","updateType":"","contactUri":""})"},
        {R"({"timestamp":"5"})", R"({"timestamp":"12abc"})", empty},
        {R"({"timestamp":"5"})", R"({"timestamp":12})",
         R"({"itemId":"","calendarAppointmentUri":"","timestamp":"5","messageId":"",)"
         R"("groupListUri":"","updateId":"","pictureUri":"","updateType":"","contactUri":""})"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(readOverBase<GroupTimelineUpdateElement>(row.base, row.element), row.written) << row.element;
    GroupTimelineUpdateElement update;
    fromJson(update, JsonText(R"({"name":"n","itemName":"i","contactName":"c","isUnread":true})").element());
    EXPECT_EQ(update.name() + update.itemName() + update.contactName(), "nic");
    EXPECT_TRUE(update.isUnread());
    EXPECT_TRUE(GroupTimelineUpdateElement().updateType().isNull());
    GroupTimelineJsonAdapter adapter;
    EXPECT_EQ(adapter.keyFromJson(JsonText(R"({"updateId":"AbC"})").element()), "AbC") << "kept as sent";
}

TEST(GroupDataRecordsTest, AGroupMessageIsATextMessageWithoutAConversationPart) {
    GroupMessageJsonAdapter adapter;
    const Message message = adapter.fromJson(
        JsonText(R"({"messageId":"m7","incoming":true,"senderUri":"tuqpim://groupContact/0A","message":" hi ",)"
                 R"("timestamp":"1700000000"})")
            .element(),
        Message());
    EXPECT_EQ(message.id(), "m7");
    EXPECT_EQ(message.conv(), "");
    EXPECT_EQ(message.type(), MessageType::Text);
    EXPECT_EQ(message.status(), MessageStatus::NotSupported);
    EXPECT_TRUE(message.incoming());
    EXPECT_EQ(message.senderUri(), "tuqpim://groupContact/0A");
    EXPECT_EQ(message.text(), " hi ");
    EXPECT_EQ(message.timestamp(), 1700000000);
    const Message changed = adapter.fromJson(JsonText(R"({"timestamp":"later","message":7})").element(), message);
    EXPECT_EQ(changed.text(), " hi ") << "a member of another type keeps the field";
    EXPECT_EQ(changed.timestamp(), 0);
    const QString text = test::writtenObject(
        [&](const QSharedPointer<JsonWriter>& w) { adapter.toJson(message, w->addChild("e", JsonWriter::Array)); });
    EXPECT_EQ(text, R"({"e":[{"messageId":"m7","incoming":true,"senderUri":"tuqpim://groupContact/0A",)"
                    R"("message":" hi ","timestamp":"1700000000"}]})");
    EXPECT_EQ(adapter.keyFromJson(JsonText("{}").element()), "");

    // An own message carries its delivery state; a later change names it delivered, and an
    // element without the member keeps what the message had.
    const Message own = adapter.fromJson(
        JsonText(R"({"messageId":"m8","incoming":false,"message":"mine","status":"Sent"})").element(), Message());
    EXPECT_EQ(own.status(), MessageStatus::Sent);
    const Message delivered = adapter.fromJson(JsonText(R"({"status":"Delivered"})").element(), own);
    EXPECT_EQ(delivered.status(), MessageStatus::Delivered);
    EXPECT_NE(delivered, own) << "the list sees the change";
    EXPECT_EQ(adapter.fromJson(JsonText(R"({"message":"mine"})").element(), delivered).status(),
              MessageStatus::Delivered);
    EXPECT_EQ(adapter.fromJson(JsonText(R"({"status":"delivered"})").element(), own).status(),
              MessageStatus::NotSupported)
        << "a name that is no status";
    const QString ownText = test::writtenObject(
        [&](const QSharedPointer<JsonWriter>& w) { adapter.toJson(delivered, w->addChild("e", JsonWriter::Array)); });
    EXPECT_TRUE(ownText.endsWith(R"("status":"Delivered"}]})")) << ownText.toStdString();
}

TEST(GroupDataRecordsTest, GlobalsReadTheirValueMembersOverThePreviousValue) {
    GroupGlobalVarsJsonAdapter adapter;
    const auto read = [&](const GlobalVar& base, const QString& element) {
        return adapter.fromJson(JsonText(element).element(), base);
    };
    struct Row {
        const char* element;
        QVariant value;
    };
    const Row rows[] = {
        {R"({"name":"selfUri","value":{"uri":"tuqpim://groupContact/0A"}})", "tuqpim://groupContact/0A"},
        {R"({"name":"maxGroupMembersPerGroup","value":{"memberCount":50}})", 50},
        {R"({"name":"maxGroupsAllowed","value":{"groupCount":30}})", 30},
        {R"({"name":"maxPictureShareSize","value":{"sizeInKiloBytes":2048}})", 2048},
        {R"({"name":"serviceReady","value":{"uri":true}})", true},
        {R"({"name":"maxPictureShareSize","value":{"sizeInKiloBytes":"2048"}})", 0},
        {R"({"name":"bogus","value":{"a":1}})", QVariant()},
        {R"({"name":"maxGroupsAllowed","value":7})", QVariant()},
        {R"({"name":"maxGroupsAllowed","value":[1]})", QVariant()},
    };
    for (const Row& row : rows) EXPECT_EQ(read(GlobalVar(), row.element).value, row.value) << row.element;

    const GlobalVar size = read(GlobalVar(), R"({"name":"maxPictureShareSize","value":{"sizeInKiloBytes":2048}})");
    EXPECT_EQ(read(size, R"({"name":"maxPictureShareSize","value":{}})").value, 2048);
    EXPECT_EQ(read(size, R"({"name":"maxPictureShareSize"})").value, 2048);
    const GlobalVar unseen =
        read(GlobalVar("unseenUpdates", QVariantMap{{"old", 1}}),
             R"({"name":"unseenUpdates","value":{"chats":true,"pictures":true,"updates":3,"inviteCount":"2"}})");
    const QVariantMap map = unseen.value.toMap();
    EXPECT_EQ(map.value("chats"), true);
    EXPECT_EQ(map.value("events"), false) << "an absent flag is false";
    EXPECT_EQ(map.value("updates"), 3);
    EXPECT_EQ(map.value("inviteCount"), 0) << "a count of another type is 0";
    EXPECT_EQ(map.value("old"), 1) << "other keys stay";
    EXPECT_EQ(map.size(), 9);
    EXPECT_EQ(adapter.keyFromJson(JsonText(R"({"name":"selfUri"})").element()), "selfUri");
}

TEST(GroupDataRecordsTest, AChatUriNamesItsGroup) {
    const std::pair<const char*, const char*> rows[] = {
        {"tuqpim://conversation/1-General-Talk", "tuqpim://group/1"},
        {"tuqpim://conversation/12", "tuqpim://group/12"},
        {"tuqpim://other/3-x", "tuqpim://other/3"},
        {"tuqpim://Conversation/4-x", "tuqpim://Conversation/4"},
        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(GroupConversationManager::groupUriFromConversationUri(row.first), row.second) << row.first;
}

TEST(GroupDataRecordsTest, TheEmailInvitationFillsItsMarkersInOneStep) {
    GroupInvitationManager::setEmailSettings({"Vazozizur", "https://get.example"});
    EXPECT_EQ(GroupInvitationManager::emailInvitationText("Come %2 %1", "bob@example.com"),
              QString::fromUtf8("Hi,\n\nCome %2 %1\n\nThis invitation is intended for \"bob@example.com\". \n\n"
                                "If your device does not have the Vazozizur\u00ae application, you can download it "
                                "from here: https://get.example/pavdownload1. \n\n"));
}

}  // namespace
}  // namespace pav
