// One simulated phone: the global unread marks and the phone notification of an invitation through
// a recording notifier, the globals of list "global", the own profile reaching the member tables,
// the message record's forms and the contact lister's rules.
#include "wmgroups/tests/GroupPhone.h"

#include "runtime/io/AsyncLoop.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Scalar.h"
#include "wmgroups/core/ProfileSubscriber.h"
#include "wmgroups/core/StoredUnreadMarks.h"
#include "wmgroups/data/GroupMessage.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/utils/exceptions.h"

namespace tuq::test {
namespace {

namespace Names = database::GroupTableName;
using Json = orv::json::parser::Value;

class NotificationsGlobalsTest : public ::testing::Test {
protected:
    std::uint32_t createGroup(std::string const& name) {
        a.request(R"({"groupCreateNew":{"name":")" + name + R"("}})");
        std::vector<std::uint32_t> ids;
        a.m_database->readGroupIds(ids);
        return ids.empty() ? 0 : ids.back();
    }
    // The value object of the last "global" element named so in list messages of that kind.
    std::string globalValue(std::string const& kind, std::string const& name) {
        std::string found;
        for (std::string const& json : a.uiMessages(kind, "global")) {
            Json const parsed = Json::parse(json);
            for (auto const& element : parsed.asObject().get(kind).asObject().get("elements").asArray()) {
                if (element.asObject().get("name").asString() != name) continue;
                found.clear();
                element.asObject().get("value").write(found);
            }
        }
        return found;
    }

    orv::io::AsyncLoop m_loop;
    orv::db::Sqlite3 m_library;
    Air m_air;
    GroupPhone a{m_air, m_library, m_loop, "0a0a0a0a", "Alice", 11};
};

TEST_F(NotificationsGlobalsTest, InvitationNotificationAndItsWithdrawal) {
    core::NotificationManager& notes = *a.m_notifications;
    notes.notifyInvitationReceived(5, "Bob invites you to Team", 1);
    ASSERT_EQ(1u, a.m_notifier.calls.size());
    EXPECT_EQ(
        "notify chatinvite invite:5 sys.tuq.acceptinvitehandler pav-invite://tuq?inviteID=5 "
        "vnd.wm.pav/groupinvite Groups Invitation Bob invites you to Team",
        a.m_notifier.calls[0]);
    EXPECT_EQ(1, notes.getGlobalSplatCount("INVITES"));
    EXPECT_EQ(R"({"chats":false,"pictures":false,"lists":false,"events":false,"members":false,"invites":true,)"
              R"("inviteCount":1,"updates":0})",
              globalValue("listChange", "unseenUpdates"));
    notes.removeInvitationNotification(5);
    EXPECT_EQ("delete invite:5", a.m_notifier.calls.back());

    // The phone's notifications go with the last of "CHATS" and "INVITES".
    a.m_notifier.calls.clear();
    ASSERT_TRUE(notes.setGlobalSplat("CHATS"));
    EXPECT_TRUE(notes.removeGlobalSplat("CHATS"));
    EXPECT_TRUE(a.m_notifier.calls.empty());
    EXPECT_TRUE(notes.removeGlobalSplat("INVITES"));
    EXPECT_EQ(std::vector<std::string>{"cancel"}, a.m_notifier.calls);
    EXPECT_FALSE(notes.removeGlobalSplat("INVITES"));
}

TEST_F(NotificationsGlobalsTest, CountsDecrementAndPatternsKeepGlobalMarks) {
    core::NotificationManager& notes = *a.m_notifications;
    struct Case {
        std::int32_t count, n;
        bool present;
        std::int32_t left;
    } const cases[] = {{3, 3, false, 0}, {5, 3, true, 2}, {5, 0, true, 5}, {2, -1, false, 0}, {1, 1, false, 0}};
    for (Case const& c : cases) {
        ASSERT_TRUE(notes.setGlobalSplat("UPDATES", c.count));
        EXPECT_TRUE(notes.decrementGlobalSplatCount("UPDATES", c.n));
        EXPECT_EQ(c.present, notes.hasGlobalSplat("UPDATES")) << c.count << "-" << c.n;
        EXPECT_EQ(c.left, notes.getGlobalSplatCount("UPDATES")) << c.count << "-" << c.n;
        notes.removeGlobalSplat("UPDATES");
    }

    std::uint32_t const first = createGroup("One");
    std::uint32_t const second = createGroup("Two");
    auto const one = a.m_database->getGroup(first);
    auto const two = a.m_database->getGroup(second);
    // The joining is now; calendar marks carry no time.
    ASSERT_TRUE(notes.addCalendarLobbySplat(*one));
    ASSERT_TRUE(notes.addCalendarLobbySplat(*two));
    EXPECT_TRUE(notes.hasGlobalSplat("EVENTS"));
    // The "EVENTS" check runs before the tile's own mark goes: it stays while this one counted.
    EXPECT_TRUE(notes.clearCalendarLobbySplat(*one));
    EXPECT_TRUE(notes.hasGlobalSplat("EVENTS"));
    EXPECT_FALSE(a.m_database->getNotification(one->uri + "/GROUPLOBBYCAL", first));
    EXPECT_FALSE(a.m_database->getNotification(one->uri, first));
    EXPECT_TRUE(notes.clearCalendarLobbySplat(*two));
    EXPECT_TRUE(notes.hasGlobalSplat("EVENTS"));
    EXPECT_FALSE(notes.clearCalendarLobbySplat(*two));
    EXPECT_FALSE(notes.hasGlobalSplat("EVENTS"));

    // Content not newer than the joining gets no mark.
    std::uint64_t const joined = a.m_database->getSelfJoinTimeForGroup(first);
    ASSERT_NE(0u, joined);
    EXPECT_FALSE(notes.addMemberSplat(*one, joined));
    EXPECT_TRUE(notes.addMemberSplat(*one, joined + 1));
    EXPECT_TRUE(notes.hasGlobalSplat("MEMBERS"));
}

// The lists' and the feed's global counters, given the notification manager, reach the UI.
TEST_F(NotificationsGlobalsTest, StoredMarksKeepTheirGlobalCountersThroughTheNotificationManager) {
    core::StoredUnreadMarks marks(*a.m_database, a.m_notifications.get());
    ASSERT_TRUE(marks.setGlobalSplat("UPDATES", 3));
    EXPECT_EQ(3, a.m_notifications->getGlobalSplatCount("UPDATES"));
    EXPECT_NE(std::string::npos, globalValue("listChange", "unseenUpdates").find(R"("updates":3)"));
    ASSERT_TRUE(marks.decrementGlobalSplatCount("UPDATES", 1));
    EXPECT_EQ(2, marks.getGlobalSplatCount("UPDATES"));
    EXPECT_NE(std::string::npos, globalValue("listChange", "unseenUpdates").find(R"("updates":2)"));
    ASSERT_TRUE(marks.removeGlobalSplat("UPDATES"));
    EXPECT_FALSE(a.m_notifications->hasGlobalSplat("UPDATES"));
}

TEST_F(NotificationsGlobalsTest, GlobalsListAndNamedElements) {
    a.request(R"({"requestListAll":{"type":"global"}})");
    ASSERT_EQ(1u, a.uiMessages("listAll", "global").size());
    EXPECT_EQ(R"({"memberCount":9})", [&] {
        std::string found;
        Json const parsed = Json::parse(elementsOf(a.m_ui, "listAll", "global"));
        EXPECT_EQ(6u, parsed.asArray().size());
        for (auto const& element : parsed.asArray())
            if (element.asObject().get("name").asString() == "maxGroupMembersPerGroup")
                element.asObject().get("value").write(found);
        return found;
    }());
    std::vector<data::Global> out;
    EXPECT_FALSE(a.m_globals->getGlobals({"selfUri", "noSuchGlobal"}, out));
    ASSERT_EQ(1u, out.size());
    std::string self;
    out[0].writeJson(self);
    EXPECT_EQ(R"({"name":"selfUri","value":{"uri":"tuqpim://groupContact/0A0A0A0A"}})", self);
    out.clear();
    ASSERT_TRUE(a.m_globals->getGlobals({"maxGroupsAllowed", "maxPictureShareSize", "serviceReady"}, out));
    std::string text;
    for (auto const& global : out) global.writeJson(text);
    EXPECT_EQ(R"({"name":"maxGroupsAllowed","value":{"groupCount":5}})"
              R"({"name":"maxPictureShareSize","value":{"sizeInKiloBytes":20480}})"
              R"({"name":"serviceReady","value":{"uri":true}})",
              text);

    // Before setup completes the service is not ready, unless the setting says to ignore it.
    core::Profile pending;
    pending.m_pin = "0a0a0a0a";
    pending.m_setupState = "Started";
    for (bool ignore : {false, true}) {
        core::GlobalsManager::Settings settings;
        settings.ignoreServiceReady = ignore;
        core::GlobalsManager globals(pending, settings, {}, {});
        globals.initialize();
        std::vector<data::Global> ready;
        ASSERT_TRUE(globals.getGlobals({"serviceReady"}, ready));
        std::string json;
        ready[0].writeJson(json);
        EXPECT_EQ(ignore ? R"({"name":"serviceReady","value":{"uri":true}})"
                         : R"({"name":"serviceReady","value":{"uri":false}})",
                  json);
    }
}

TEST_F(NotificationsGlobalsTest, ProfileChangesReachTheMemberTablesAndTheUi) {
    // Without groups the own contact is generated from the profile; no record is written.
    a.m_profile.m_displayName = "Alice B.";
    a.handlePavProfileUpdate(core::ProfileSubscriber::DisplayName);
    Json const generated = Json::parse(a.uiMessages("listChange", "groupContact").back());
    auto const& contact = generated.asObject().get("listChange").asObject().get("elements").asArray()[0].asObject();
    EXPECT_EQ("Alice B.", contact.get("displayName").asString());

    std::uint32_t const first = createGroup("One");
    std::uint32_t const second = createGroup("Two");
    a.m_ui.clear();
    a.m_profile.m_displayName = "Alice C.";
    a.m_profile.m_personalMessage = "busy";
    a.handlePavProfileUpdate(core::ProfileSubscriber::DisplayName | core::ProfileSubscriber::PersonalMessage);
    for (std::uint32_t id : {first, second}) {
        EXPECT_EQ("Alice C.", *a.record(id, Names::MemberInfo, "0a0a0a0a/N")->m_string);
        EXPECT_EQ("busy", *a.record(id, Names::StatusMessage, "0a0a0a0a")->m_string);
    }
    EXPECT_EQ(2u, a.uiMessages("listChange", "groupContact").size());

    // An own avatar that was removed sends the deletion of the "/A" record to every group.
    database::Record avatar("0a0a0a0a/A", std::vector<std::uint8_t>{1, 2, 3});
    for (std::uint32_t id : {first, second}) {
        database::Record copy = avatar;
        ASSERT_TRUE(a.m_sender->processRecordForGroup(id, Names::MemberInfo, copy, sync::RecordOperation::Add, false));
    }
    a.m_profile.m_avatarFile = a.m_dir.file("gone.jpg");
    EXPECT_TRUE(a.m_contacts->updateProfile(core::ProfileSubscriber::AvatarHash));
    for (std::uint32_t id : {first, second}) EXPECT_FALSE(a.record(id, Names::MemberInfo, "0a0a0a0a/A"));

    // The setup state reaches "serviceReady" and the UI.
    a.m_ui.clear();
    a.m_profile.m_setupState = "Started";
    a.handlePavProfileUpdate(core::ProfileSubscriber::SetupState);
    EXPECT_EQ(R"({"uri":false})", globalValue("listChange", "serviceReady"));
}

TEST_F(NotificationsGlobalsTest, MessageRecordForms) {
    data::GroupMessage const message(1354000000000, "hi", false, orv::pin::Pin("2a3b4c5d"));
    EXPECT_EQ("13b40b06400/2a3b4c5d", message.messageId());
    std::string json;
    message.writeJson(json);
    EXPECT_EQ(R"({"timestamp":"1354000000","message":"hi","incoming":false,)"
              R"("senderUri":"tuqpim://groupContact/2A3B4C5D","messageId":"13b40b06400/2a3b4c5d","status":"Sent"})",
              json);
    database::Record record = message.toRecord();
    EXPECT_EQ("13b40b06400/2a3b4c5d", record.key);
    EXPECT_EQ(orv::pin::Pin("2a3b4c5d"), record.author);
    record.time = 1354000000000;
    record.setNullString();
    data::GroupMessage const empty = data::GroupMessage::fromRecord(true, record);
    EXPECT_EQ("", empty.message);
    EXPECT_TRUE(empty.incoming);
    EXPECT_EQ(1354000000000u, empty.timestamp);

    struct Case {
        database::Record record;
        char const* error;
    } const cases[] = {
        {database::Record("13b40b06400", std::string("x")), "GroupMessage bad record"},
        {database::Record("13b40b06400/2a3b4c5d", std::vector<std::uint8_t>{1}), "GroupMessage bad record value type"},
    };
    for (Case const& c : cases) {
        try {
            data::GroupMessage::fromRecord(true, c.record);
            ADD_FAILURE() << c.error;
        } catch (utils::data_error const& error) {
            EXPECT_STREQ(c.error, error.what());
        }
    }
}

TEST_F(NotificationsGlobalsTest, ContactListerRules) {
    std::uint32_t const first = createGroup("One");
    std::uint32_t const second = createGroup("Two");
    auto const add = [&](std::uint32_t group, std::string const& table, std::string const& key,
                         boost::optional<std::string> value) {
        database::Record record = value ? database::Record(key, *value) : database::Record(key);
        ASSERT_TRUE(a.m_sender->processRecordForGroup(group, table, record, sync::RecordOperation::Add, false));
    };
    // 0b0b0b0b: member of both groups, name and temporary name; 0c0c0c0c: temporary name only;
    // 0d0d0d0d: an empty name and a temporary one; 0e0e0e0e: member information only.
    for (std::uint32_t group : {first, second}) add(group, Names::GroupMembers, "0b0b0b0b", std::string("k"));
    add(first, Names::MemberInfo, "0b0b0b0b/N", std::string("Bob"));
    add(first, Names::MemberInfo, "0b0b0b0b/T", std::string("Bobby"));
    add(first, Names::GroupMembers, "0c0c0c0c", std::string("k"));
    add(first, Names::MemberInfo, "0c0c0c0c/T", std::string("Carl?"));
    add(first, Names::GroupMembers, "0d0d0d0d", std::string("k"));
    add(first, Names::MemberInfo, "0d0d0d0d/N", std::string(""));
    add(first, Names::MemberInfo, "0d0d0d0d/T", std::string("Dee"));
    add(first, Names::MemberInfo, "0e0e0e0e/N", std::string("Eve"));
    add(first, Names::MemberInfo, "0e0e0e0e/Nx", std::string("long"));
    add(first, Names::GroupMembers, "0f0f0f0f", std::string("k"));
    a.m_database->addContactOutOfCoverage(orv::pin::Pin("0f0f0f0f"));
    a.m_database->updateContactOutOfCoverage(orv::pin::Pin("0f0f0f0f"), true);

    auto const names = [](std::vector<data::Contact> const& contacts) {
        std::string text;
        for (auto const& contact : contacts)
            text += contact.pin.text() + "=" + contact.displayName + (contact.outOfCoverage ? "!" : "") + " ";
        return text;
    };
    std::vector<data::Contact> members;
    ASSERT_TRUE(a.m_database->listContacts(members, boost::none, false));
    EXPECT_EQ("0a0a0a0a=Alice 0b0b0b0b=Bob 0c0c0c0c=Carl? 0d0d0d0d=Dee 0f0f0f0f=0f0f0f0f! ", names(members));
    for (auto const& contact : members) EXPECT_FALSE(contact.avatarTimestamp);
    std::vector<data::Contact> everyone;
    ASSERT_TRUE(a.m_database->listContacts(everyone, boost::none, true));
    EXPECT_EQ("0a0a0a0a=Alice 0b0b0b0b=Bob 0c0c0c0c=Carl? 0d0d0d0d=Dee 0e0e0e0e=Eve 0f0f0f0f=0f0f0f0f! ",
              names(everyone));

    // One PIN in no group gives nothing; a non-empty list is appended to.
    std::vector<data::Contact> appended = members;
    ASSERT_TRUE(a.m_database->listContacts(appended, utils::PinSet{orv::pin::Pin("01010101")}, false));
    EXPECT_EQ(members.size(), appended.size());
    ASSERT_TRUE(a.m_database->listContacts(appended, utils::PinSet{orv::pin::Pin("0b0b0b0b")}, false));
    EXPECT_EQ(members.size() + 1, appended.size());
    EXPECT_EQ("Bob", appended.back().displayName);
}

}  // namespace
}  // namespace tuq::test
