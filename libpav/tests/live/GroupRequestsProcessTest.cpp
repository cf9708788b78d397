// The group data managers against a groups service played by the test on a real zeld: every
// request as the service receives it (order, JSON types, texts, and Python's json reads each), the
// change element of a group over its rules, the three replies as signals, and service input of the
// wrong shape that must leave the lists working.
#include "QtSteps.h"
#include "iface/ObservableTracker.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupConversationManager.h"
#include "pav/GroupEventsManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupInvitationManager.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupManager.h"
#include "pav/GroupPicturesManager.h"
#include "pav/GroupRestoreStatusManager.h"
#include "pav/PPSManager.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"

#include <gtest/gtest.h>

#include <QtCore/QRegularExpression>

#include <functional>

namespace pav::test {

// Hears the deleted-group signal through a string-named slot, as pages connect it.
class GroupDeletedWatcher : public QObject {
    Q_OBJECT
public slots:
    void onGroupDeleted(const QString& uri) { heard << uri; }

public:
    QStringList heard;
};

}  // namespace pav::test

namespace pav {
namespace {

using test::afterUiEvents;

const QString groupOne = "tuqpim://group/1";
const QString chatOne = "tuqpim://conversation/1-General";

struct Row {
    const char* what;
    std::function<void()> call;
    // What the service receives, one text per message.
    QStringList sent;
};

class GroupRequestsProcessTest : public ::testing::Test {
protected:
    GroupRequestsProcessTest() {
        PPSManager::setRetrySpeedUp(10);
        m_service = std::make_unique<pav::testing::ScriptedService>(m_loop, "/pps/services/wmgroups/tuq");
        m_service->setRetryDelay(boost::posix_time::milliseconds(50));
    }
    ~GroupRequestsProcessTest() override {
        m_groups.reset();
        m_lists.reset();
        m_pipe.reset();
        PPSManager::setRetrySpeedUp(1);
    }

    void connectUi() {
        m_pipe.reset(new PPSManager("/pps/services/wmgroups/tuq", "tuq", "tuq-pps", "?backlog=2048"));
        m_lists.reset(new ListApiMultiplexer(m_pipe));
        m_groups.reset(new GroupManager(m_lists, {}, {}));
    }
    bool connected() const { return m_pipe && m_pipe->connected()->get() && !m_service->m_clients.empty(); }
    // The service's message to the UI.
    void say(const QString& json) {
        ASSERT_TRUE(m_service->answer(
            m_service->m_clients.back(),
            {orv::pps::Attribute("msg", "tuq-pps"), orv::pps::Attribute("dat", "json", json.toStdString())}));
    }
    // What the service received since the last call.
    QStringList received() {
        QStringList texts;
        for (std::size_t i = m_taken; i < m_service->m_received.size(); ++i) {
            EXPECT_EQ(m_service->m_received[i].msg, "tuq-pps");
            QString text = QString::fromStdString(m_service->m_received[i].dat);
            // The live map's cookies are its own.
            if (text.startsWith(R"({"requestListElements")"))
                text.replace(QRegularExpression(R"("cookie":"[^"]*")"), R"("cookie":"C")");
            // pav's own requests (the marks of what was seen) carry its cookie, and the user's do not;
            // a chat's messages are loaded for either. The rows name the rest of each.
            static const QRegularExpression ownCookie(R"(,?"cookie":"pavOwn")");
            const bool own =
                text.startsWith(R"({"groupClearSplat)") || text.startsWith(R"({"groupPersonalQRCodeDisplayed")");
            if (!text.startsWith(R"({"requestListAll":{"type":"groupMessage")")) {
                EXPECT_EQ(own, text.contains(ownCookie)) << text.toStdString();
            }
            text.remove(ownCookie);
            texts << text;
        }
        m_taken = m_service->m_received.size();
        test::noteRequestTexts(texts);
        return texts;
    }
    std::size_t pending() const { return m_service->m_received.size() - m_taken; }

    // Runs the rows one by one: each must reach the service as its texts.
    void runRows(pav::testing::Script& script, const std::vector<Row>& rows) {
        for (const Row& row : rows)
            script.step(
                row.what, [&row] { row.call(); }, afterUiEvents([this, &row] {
                    if (pending() < std::size_t(row.sent.size())) return false;
                    EXPECT_EQ(received().join('\n').toStdString(), row.sent.join('\n').toStdString()) << row.what;
                    return true;
                }));
    }

    iface::testing::LogCapture m_log;
    orv::io::AsyncLoop m_loop;
    pav::testing::ZeldProcess m_zeld;
    std::unique_ptr<pav::testing::ScriptedService> m_service;
    QSharedPointer<PPSManager> m_pipe;
    QSharedPointer<ListApiMultiplexer> m_lists;
    QSharedPointer<GroupManager> m_groups;
    std::size_t m_taken = 0;
};

const QString groupsChunk =
    R"({"listChunk":{"type":"group","last":true,"elements":[)"
    R"({"uri":"tuqpim://group/1","name":"Team","description":"Ours","icon":"3","customIcon":"","isAdmin":true},)"
    R"({"uri":"tuqpim://group/2","name":"Club","icon":"0","customIcon":"/accounts/1000/shared/club.jpg"}]}})";

QString listAll(const QString& type, const QString& id = QString()) {
    return R"({"requestListAll":{"type":")" + type + (id.isEmpty() ? QString() : R"(","id":")" + id) + R"("}})";
}

QString splat(const char* which) {
    return R"({"groupClearSplatGroup":{"groupUri":"tuqpim://group/1","splat":")" + QString(which) + R"("}})";
}

// What the group's change request carries when the page changed the group so.
struct Change {
    const char* what;
    std::function<void(Group&)> edit;
    const char* element;
};

TEST_F(GroupRequestsProcessTest, EveryRequestReachesTheServiceAsItsJson) {
    GroupManager::GroupList::Handle groups;
    QSharedPointer<GroupConversationManager> chats;
    QSharedPointer<GroupInvitationManager> invitations;
    QSharedPointer<GroupRestoreStatusManager> restores;
    QSharedPointer<GroupGlobalsManager> globals;
    GroupRestoreStatusManager::List::Handle restoreList;
    GroupConversationManager::MessageList::Handle messages;
    GroupManager::TimelineList::Handle timeline;
    const QString g1 = R"("groupUri":"tuqpim://group/1")";
    const QString member = "tuqpim://groupContact/0A0B0C0D";
    const std::vector<Row> rows = {
        {"the group list asks for every group",
         [&] {
             groups = m_groups->groups();
             EXPECT_TRUE(m_groups->isLoading());
         },
         {listAll("group")}},
        {"createGroup",
         [&] { m_groups->createGroup("3", "", false, "General", "Ours", "Team", "c1"); },
         {R"({"groupCreateNew":{"description":"Ours","name":"Team","allowNonAdminToInvite":false,)"
          R"("localizedGeneralDiscussionConversationName":"General","customIcon":"","icon":"3","cookie":"c1"}})"}},
        {"deleteGroup", [&] { m_groups->deleteGroup(groupOne); }, {"{\"groupDelete\":{" + g1 + "}}"}},
        {"leaveGroup", [&] { m_groups->leaveGroup(groupOne); }, {"{\"groupLeave\":{" + g1 + "}}"}},
        {"requestGroupQRCode",
         [&] { m_groups->requestQRCode(groupOne, "q1"); },
         {"{\"groupQRCodeGet\":{" + g1 + R"(,"cookie":"q1"}})"}},
        {"requestGroupAccess",
         [&] { m_groups->requestGroupAccess("CODE", "q2"); },
         {R"({"groupQRCodeScannedRequestGroupAccess":{"qrcode":"CODE","cookie":"q2"}})"}},
        {"removeMember",
         [&] { m_groups->removeMember(groupOne, member); },
         {R"({"groupMemberRemove":{"contactUri":")" + member + "\"," + g1 + "}}"}},
        {"addAdmin",
         [&] { m_groups->addAdmin(groupOne, member); },
         {R"({"groupMemberAdminAdd":{"contactUri":")" + member + "\"," + g1 + "}}"}},
        {"removeAdmin",
         [&] { m_groups->removeAdmin(groupOne, member); },
         {R"({"groupMemberAdminRemove":{"contactUri":")" + member + "\"," + g1 + "}}"}},
        {"setAdminPassword",
         [&] { m_groups->setAdminPassword(groupOne, "pw \"1\""); },
         {R"({"groupAdminSetPassword":{"setAdministratorPassword":"pw \"1\"",)" + g1 + "}}"}},
        {"requestAdminByPassword",
         [&] { m_groups->requestAdminByPassword(GroupAdminRequestByPassword(groupOne, "pw", "a1")); },
         {"{\"groupAdminRequestByPassword\":{" + g1 + R"(,"password":"pw","cookie":"a1"}})"}},
        {"setPersonalQRCodeDisplayed shown",
         [&] { m_groups->setPersonalQRCodeDisplayed(true, "QR"); },
         {R"({"groupPersonalQRCodeDisplayed":{"displayed":true,"qrcode":"QR"}})"}},
        {"setPersonalQRCodeDisplayed hidden: no barcode",
         [&] { m_groups->setPersonalQRCodeDisplayed(false, "QR"); },
         {R"({"groupPersonalQRCodeDisplayed":{"displayed":false}})"}},
        {"discussList",
         [&] { m_groups->discussList("Fresh", "tuqpim://groupList/1_5"); },
         {R"({"groupListDiscuss":{"message":"Fresh","groupListUri":"tuqpim://groupList/1_5"}})"}},
        {"setIgnoreUpdatesForThisGroup",
         [&] { m_groups->setIgnoreUpdatesForThisGroup(groupOne, true); },
         {R"({"requestListChange":{"type":"group","elements":[{"ignoreUpdatesForThisGroup":true,)"
          R"("uri":"tuqpim://group/1"}]}})"}},
        {"the five splat clears",
         [&] {
             m_groups->clearMembersSplat(groupOne);
             m_groups->clearCalendarSplat(groupOne);
             m_groups->clearListsSplat(groupOne);
             m_groups->clearPicturesSplat(groupOne);
             m_groups->clearChatsSplat(groupOne);
         },
         {splat("Members"), splat("Calendar"), splat("Lists"), splat("Pictures"), splat("Chats")}},
        {"clearUpdatesSplat of a group",
         [&] { m_groups->clearUpdatesSplat(groupOne); },
         {"{\"groupClearSplatUpdate\":{" + g1 + "}}"}},
        {"clearGroupListSplat: the members' mark first",
         [&] { m_groups->clearGroupListSplat(groupOne); },
         {splat("Members"), "{\"groupClearSplatGroupList\":{" + g1 + "}}"}},
        {"a group's timeline asks for its updates",
         [&] { timeline = m_groups->groupUpdates(groupOne); },
         {listAll("groupUpdates", groupOne)}},
        {"the restore list asks for its entries",
         [&] {
             restores = m_groups->groupRestoreStatusManager();
             restoreList = restores->restoreStatuses();
         },
         {listAll("groupRestoreStatus")}},
        {"retryRestore",
         [&] { restores->retryRestore("R1"); },
         {R"({"groupRestoreManualRetry":{"restoreStatusId":"R1"}})"}},
        {"removeRestoreStatus",
         [&] { restores->removeRestoreStatus("r1"); },
         {R"({"requestListRemove":{"elements":[{"restoreStatusId":"r1"}],"type":"groupRestoreStatus"}})"}},
        {"the invitation manager asks for both lists",
         [&] { invitations = m_groups->groupInvitationManager(); },
         {listAll("groupInvitation"), listAll("groupInvitationSent")}},
    };
    const QString invite = R"({"groupMemberInvite":{"groupUri":"tuqpim://group/1","invitee":")";
    const std::vector<Row> listedRows = {
        {"the chats are asked for per listed group",
         [&] { chats = m_groups->groupConversationManager(); },
         {listAll("groupConversation", groupOne), listAll("groupConversation", "tuqpim://group/2")}},
        {"sendMessage keeps the blanks",
         [&] { chats->sendMessage(chatOne, " hi \"you\" "); },
         {R"({"groupMessageSend":{"conversationMessagesUri":")" + chatOne + R"(","message":" hi \"you\" "}})"}},
        {"startTyping",
         [&] { chats->sendTypingStarted(chatOne); },
         {R"({"groupConversationTypingStarted":{"conversationUri":")" + chatOne + "\"}}"}},
        {"deleteConversation",
         [&] { chats->deleteConversation(chatOne); },
         {R"({"groupConversationDelete":{"conversationUri":")" + chatOne + "\"}}"}},
        {"clearConversation",
         [&] { chats->clearConversation(chatOne); },
         {R"({"groupConversationClear":{"conversationUri":")" + chatOne + "\"}}"}},
        {"clearSplat of a chat",
         [&] { chats->clearSplat(chatOne); },
         {R"({"groupClearSplatConversation":{"conversationUri":")" + chatOne + "\"}}"}},
        {"editConversationOptions",
         [&] { chats->editConversationOptions(chatOne, "1 week"); },
         {R"({"groupConversationOptionsEdit":{"conversationUri":")" + chatOne + R"(","keepMessagesFor":"1 week"}})"}},
        {"startConversation",
         [&] { chats->startConversation(groupOne, "Topic", "k1"); },
         {R"({"groupConversationStart":{"groupUri":"tuqpim://group/1","name":"Topic","cookie":"k1"}})"}},
        {"a chat's messages are asked for once while held",
         [&] {
             messages = chats->messages(chatOne);
             EXPECT_EQ(chats->messages(chatOne), messages);
         },
         {listAll("groupMessage", chatOne)}},
        {"requestMessages", [&] { chats->requestMessages(chatOne); }, {listAll("groupMessage", chatOne)}},
        {"respondToInvitation without a security response",
         [&] {
             invitations->respondToInvitation(PendingGroupInvitation("Team", "I1", "", "", "", 0, ""), "Accept", "");
         },
         {R"({"groupInvitationResponse":{"responseType":"Accept","invitationId":"I1"}})"}},
        {"respondToInvitation with one",
         [&] {
             invitations->respondToInvitation(PendingGroupInvitation("Team", "I1", "", "", "", 0, "Colour?"), "Accept",
                                              "blue");
         },
         {R"({"groupInvitationResponse":{"responseType":"Accept","invitationId":"I1","securityResponse":"blue"}})"}},
        {"removeInvitation",
         [&] { invitations->removeInvitation("I1"); },
         {R"({"groupInvitationRemove":{"invitationId":"I1"}})"}},
        {"removeSentInvitation",
         [&] { invitations->removeSentInvitation("S1"); },
         {R"({"groupInvitationSentRemove":{"invitationId":"S1"}})"}},
        {"clearSplat of an invitation, by id and by record",
         [&] {
             invitations->clearSplatInvitation("I1");
             invitations->clearSplat(PendingGroupInvitation("Team", "I2", "", "", "", 0, ""));
         },
         {R"({"groupClearSplatInvitation":{"invitationId":"I1"}})",
          R"({"groupClearSplatInvitation":{"invitationId":"I2"}})"}},
        {"invite by PIN with a question and its answer; a cookie without a hash stays home",
         [&] {
             invitations->inviteMember(InvitationProperties(0, "0a0b0c0d", "Join", "Colour?", "blue", "", -1), groupOne,
                                       "", "", "k2");
         },
         {invite + R"(pavpim://user/pin/0a0b0c0d","message":"Join","securityQuestion":"Colour?",)"
                   R"("securityAnswer":"blue"}})"}},
        {"invite by barcode: the hash and the cookie",
         [&] { invitations->sendInvitation(InvitationProperties(0, "0a0b0c0d", "", -1), groupOne, "", "HASH", "k3"); },
         {invite + R"(pavpim://user/pin/0a0b0c0d","message":"","autoAcceptHash":"HASH","cookie":"k3"}})"}},
        {"a question without an answer is not sent",
         [&] {
             invitations->inviteMember(InvitationProperties(1, "77", "Hi", "Colour?", "", "", -1), groupOne, "", "",
                                       "");
             invitations->inviteMember(InvitationProperties(2, "5", "Hi", "", "blue", "", -1), groupOne, "", "", "");
         },
         {invite + R"(pavpim://user/wmid/77","message":"Hi"}})",
          invite + R"(pavpim://user/contact/5","message":"Hi"}})"}},
        {"an unknown kind invites nobody",
         [&] { invitations->inviteMember(InvitationProperties(7, "x", "Hi", -1), groupOne, "", "", ""); },
         {invite + R"(","message":"Hi"}})"}},
        {"invite by e-mail: the account and the text, no message",
         [&] {
             GroupInvitationManager::setEmailSettings({"Vazozizur", "https://get.example"});
             invitations->inviteMember(InvitationProperties(3, "bob@example.com", "Come %2", -1), groupOne, "4", "",
                                       "");
         },
         {invite + R"(pavpim://user/email/bob@example.com","emailAccountId":"4","localizedEmailInvitationMessage":)"
                   R"("Hi,\n\nCome %2\n\nThis invitation is intended for \"bob@example.com\". \n\nIf your device does )"
                   R"(not have the Vazozizur® application, you can download it from here: )"
                   R"(https://get.example/pavdownload1. \n\n"}})"}},
        {"globals are asked for when first read",
         [&] {
             globals = m_groups->groupGlobalsManager();
             EXPECT_EQ(globals->maxGroupsAllowed(), 0);
             EXPECT_EQ(globals->selfUri(), "");
             EXPECT_FALSE(globals->hasInvites());
             globals->clearInvitesSplat();
             globals->clearUpdatesSplat();
             globals->clearChatsSplat();
         },
         {R"({"requestListElements":{"cookie":"C","elements":[{"name":"maxGroupsAllowed"},{"name":"selfUri"},)"
          R"({"name":"unseenUpdates"}],"type":"global"}})"}},
    };
    // Group 1 as listed, changed by a page: its change element.
    const Change changes[] = {
        {"nothing changed, no custom icon: the icon goes along", [](Group&) {},
         R"({"name":"Team","icon":"3","uri":"tuqpim://group/1"})"},
        {"a new description", [](Group& g) { g.setDescription("New"); },
         R"({"name":"Team","description":"New","icon":"3","uri":"tuqpim://group/1"})"},
        {"a new icon", [](Group& g) { g.setIcon("5"); }, R"({"name":"Team","icon":"5","uri":"tuqpim://group/1"})"},
        {"a custom icon", [](Group& g) { g.setCustomIcon("/accounts/1000/shared/team.jpg"); },
         R"({"name":"Team","customIcon":"/accounts/1000/shared/team.jpg","uri":"tuqpim://group/1"})"},
        {"the two switches",
         [](Group& g) { g.setAllowNonAdminToInvite(false).setShowThisGroupsChatMessagesInTheMessageApp(false); },
         R"({"name":"Team","icon":"3","allowNonAdminToInvite":false,)"
         R"("showThisGroupsChatMessagesInTheMessageApp":false,"uri":"tuqpim://group/1"})"},
    };
    std::vector<Row> changeRows;
    for (const Change& change : changes)
        changeRows.push_back(
            {change.what,
             [&, edit = change.edit] {
                 Group copy = m_groups->group(groupOne);
                 edit(copy);
                 m_groups->changeGroup(copy);
             },
             {R"({"requestListChange":{"elements":[)" + QString(change.element) + R"(],"type":"group"}})"}});
    changeRows.push_back({"a group with a custom icon, unchanged: the name only",
                          [&] { m_groups->updateGroup(m_groups->group("tuqpim://group/2")); },
                          {R"({"requestListChange":{"elements":[{"name":"Club"}],"type":"group"}})"}});
    pav::testing::Script script;
    script.step(
        "the service serves, the UI connects", [&] { connectUi(); }, afterUiEvents([&] { return connected(); }));
    runRows(script, rows);
    script.step(
        "the service lists two groups",
        [&] {
            EXPECT_FALSE(m_groups->hasGroup(groupOne));
            say(R"({"listAll":{"type":"group"}})");
            say(groupsChunk);
        },
        afterUiEvents([&] { return m_groups->hasGroup(groupOne); }));
    script.step("the listed group", [&] {
        EXPECT_TRUE(m_groups->isAdmin(groupOne));
        EXPECT_FALSE(m_groups->isAdmin("tuqpim://group/2"));
        EXPECT_EQ(m_groups->group("TUQPIM://GROUP/1").uri(), "");
        EXPECT_TRUE(m_groups->isLoading()) << "the timeline of group 1 waits";
    });
    runRows(script, listedRows);
    runRows(script, changeRows);
    ASSERT_EQ(script.run(m_loop, 30000), "") << m_log.lines.join('\n').toStdString();
    // Passwords, answers and barcode hashes stay out of the log.
    for (const char* secret : {"pw", "blue", "HASH"})
        EXPECT_FALSE(m_log.has(secret)) << secret << "\n" << m_log.lines.join('\n').toStdString();
}

// A list item as a sheet fills it.
GroupListItem listItem(std::initializer_list<std::pair<QString GroupListItem::Fields::*, QString>> texts,
                       qint64 dueDate = 0) {
    GroupListItem item;
    for (const auto& text : texts) item.editFields().*text.first = text.second;
    item.editFields().dueDate = dueDate;
    return item;
}

TEST_F(GroupRequestsProcessTest, TheGroupDataRequestsReachTheServiceAsTheirJson) {
    using F = GroupListItem::Fields;
    const QString list = "tuqpim://groupList/1_5";
    const QString l1 = R"("groupListUri":")" + list + "\"";
    const QString picture = "tuqpim://groupPicture/1_1700000000000";
    const QString p1 = R"("pictureUri":")" + picture + "\"";
    const QString member = "tuqpim://groupContact/0A0B0C0D";
    QSharedPointer<GroupContactManager> contacts;
    QSharedPointer<GroupListsManager> lists;
    QSharedPointer<GroupPicturesManager> pictures;
    QSharedPointer<GroupEventsManager> events;
    QSharedPointer<iface::ReadSet> looked;
    GroupContactManager::MemberList::Handle members;
    GroupListsManager::ListView::Handle groupLists;
    GroupListsManager::ItemList::Handle items;
    GroupListsManager::CommentList::Handle listComments;
    GroupPicturesManager::PictureView::Handle groupPictures;
    GroupPicturesManager::CommentList::Handle pictureComments;
    GroupEventsManager::EventList::Handle upcoming;
    const GroupListItem plain = listItem({{&F::itemId, "I1"},
                                          {&F::category, "Food"},
                                          {&F::status, "Pending"},
                                          {&F::priority, "Normal"},
                                          {&F::assignedToString, "Bob"},
                                          {&F::itemName, "Milk"},
                                          {&F::makeHighPriority, "Never"},
                                          {&F::completedByUri, member}});
    GroupListItem assigned = plain;
    assigned.editFields().assignedToContactUri = member;
    assigned.editFields().dueDate = 4102480800;
    GroupListItem completed = assigned;
    completed.editFields().status = "Completed";
    completed.editFields().itemName.clear();
    completed.editFields().makeHighPriority.clear();
    GroupListItem lowerCase = plain;
    lowerCase.editFields().status = "completed";
    const QString create =
        R"({"groupListItemCreateNew":{"category":"Food","status":"Pending",)" + l1 + R"(,"priority":"Normal",)";
    const QString edit = R"({"groupListItemEdit":{"itemId":"I1",)";
    const std::vector<Row> rows = {
        {"three group contacts looked up in one turn go in one request",
         [&] {
             contacts = m_groups->groupContactManager();
             looked = iface::ObservableTracker::track([&] {
                 for (const char* pin : {"0A0B0C01", "0A0B0C02", "0A0B0C03"})
                     contacts->groupContact(QString("tuqpim://groupContact/") + pin);
             });
         },
         {R"({"requestListElements":{"cookie":"C","elements":[{"uri":"tuqpim://groupContact/0A0B0C01"},)"
          R"({"uri":"tuqpim://groupContact/0A0B0C02"},{"uri":"tuqpim://groupContact/0A0B0C03"}],)"
          R"("type":"groupContact"}})"}},
        {"a group's members", [&] { members = contacts->groupMembers(groupOne); }, {listAll("groupMember", groupOne)}},
        {"a group's lists, a list's items and comments",
         [&] {
             lists = m_groups->groupListsManager();
             groupLists = lists->groupLists(groupOne);
             items = lists->listItems(list);
             listComments = lists->listComments(list);
         },
         {listAll("groupList", groupOne), listAll("groupListItem", list), listAll("groupListComment", list)}},
        {"startNewList",
         [&] { lists->startNewList(groupOne, "k1", "Shopping", [](const QStringList&) {}); },
         {R"({"groupListStartNew":{"groupUri":"tuqpim://group/1","cookie":"k1","name":"Shopping"}})"}},
        {"deleteList", [&] { lists->deleteList(list); }, {"{\"groupListDelete\":{" + l1 + "}}"}},
        {"discussList",
         [&] { lists->discussList("Fresh", list); },
         {R"({"groupListDiscuss":{"message":"Fresh",)" + l1 + "}}"}},
        {"an item without assignee contact or due date",
         [&] { lists->createListItem(plain, list); },
         {create + R"("assignedToString":"Bob","itemName":"Milk","dueDate":""}})"}},
        {"an item for a member, due: the time and when it turns high",
         [&] { lists->createListItem(assigned, list); },
         {create + R"("assignedToContactUri":")" + member +
          R"(","itemName":"Milk","dueDate":"4102480800","makeHighPriority":"Never"}})"}},
        {"an item without a name is created with it",
         [&] {
             lists->createListItem(listItem({{&F::status, "Pending"}}), list);
         },
         {R"({"groupListItemCreateNew":{"category":"","status":"Pending",)" + l1 +
          R"(,"priority":"","assignedToString":"","itemName":"","dueDate":""}})"}},
        {"an edit sends both assignees",
         [&] { lists->editListItem(plain, list); },
         {edit + R"("category":"Food","status":"Pending",)" + l1 +
          R"(,"priority":"Normal","assignedToContactUri":"",)"
          R"("assignedToString":"Bob","itemName":"Milk","dueDate":""}})"}},
        {"completing: who completed it; no name, an empty turning point",
         [&] { lists->editListItem(completed, list); },
         {edit + R"("completedByUri":")" + member + R"(","category":"Food","status":"Completed",)" + l1 +
          R"(,"priority":"Normal","assignedToContactUri":")" + member +
          R"(","assignedToString":"Bob","dueDate":"4102480800","makeHighPriority":""}})"}},
        {"another letter case is no completion",
         [&] { lists->editListItem(lowerCase, list); },
         {edit + R"("category":"Food","status":"completed",)" + l1 +
          R"(,"priority":"Normal","assignedToContactUri":"",)"
          R"("assignedToString":"Bob","itemName":"Milk","dueDate":""}})"}},
        {"deleteListItem, restorable and for good",
         [&] {
             lists->deleteListItem("I1", false, list);
             lists->deleteListItem("I1", true, list);
         },
         {R"({"groupListItemDelete":{"itemId":"I1","removeDeletedItem":false,)" + l1 + "}}",
          R"({"groupListItemDelete":{"itemId":"I1","removeDeletedItem":true,)" + l1 + "}}"}},
        {"restoreListItem",
         [&] { lists->restoreListItem("I1", list); },
         {R"({"groupListItemRestore":{"itemId":"I1",)" + l1 + "}}"}},
        {"moveListItem",
         [&] { lists->moveListItem("I1", list, "tuqpim://groupList/1_6"); },
         {R"({"groupListItemMove":{"itemId":"I1","groupListUriSource":")" + list +
          R"(","groupListUriDestination":"tuqpim://groupList/1_6"}})"}},
        {"the three list marks",
         [&] {
             lists->clearListSplat(list);
             lists->clearItemSplat("I1", list);
             lists->clearListCommentsSplat(list);
         },
         {R"({"groupClearSplatList":{"listUri":")" + list + "\"}}",
          R"({"groupClearSplatListItem":{"itemId":"I1","listUri":")" + list + "\"}}",
          R"({"groupClearSplatListComments":{"listUri":")" + list + "\"}}"}},
        {"a group's pictures and a picture's comments",
         [&] {
             pictures = m_groups->groupPicturesManager();
             groupPictures = pictures->pictures(groupOne);
             pictureComments = pictures->pictureComments(picture);
         },
         {listAll("groupPicture", groupOne), listAll("groupPictureComment", picture)}},
        {"resizeForUpload",
         [&] { pictures->resizeForUpload("/p/a.jpg", "/tmp/", groupOne); },
         {R"({"groupPictureResizeForUpload":{"picturePath":"/p/a.jpg","tempDir":"/tmp/","groupUri":"tuqpim://group/1"}})"}},
        {"cancelShare",
         [&] { pictures->cancelShare("/tmp/t.jpg"); },
         {R"({"groupPictureShareCancel":{"picturePathThumbnail":"/tmp/t.jpg"}})"}},
        {"sharePicture as the share sheet sends it",
         [&] { pictures->sharePicture("/tmp/t.jpg", "/p/a.jpg", "Sunset", groupOne, "", "", "42"); },
         {R"({"groupPictureShare":{"picturePath":"/p/a.jpg","caption":"Sunset","picturePathThumbnail":"/tmp/t.jpg",)"
          R"("cookie":"42","groupUri":"tuqpim://group/1"}})"}},
        {"sharePicture with a voice note and a status id, without a cookie",
         [&] { pictures->sharePictureWithGroup("/tmp/t.jpg", "/p/a.jpg", "", groupOne, "/v.amr", "S1", ""); },
         {R"({"groupPictureShare":{"picturePath":"/p/a.jpg","caption":"","picturePathThumbnail":"/tmp/t.jpg",)"
          R"("voiceNote":"/v.amr","shareStatusId":"S1","groupUri":"tuqpim://group/1"}})"}},
        {"changeCaption",
         [&] { pictures->changeCaption("Dusk", picture); },
         {R"({"groupPictureCaptionChange":{"caption":"Dusk",)" + p1 + "}}"}},
        {"addComment",
         [&] { pictures->addComment("Nice", picture); },
         {R"({"groupPictureCommentAdd":{"message":"Nice",)" + p1 + "}}"}},
        {"favourites; none for the empty URI",
         [&] {
             pictures->addFavoriteTag("");
             pictures->addFavoriteTag(picture);
             pictures->removeFavoriteTag("");
             pictures->removeFavoriteTag(picture);
         },
         {"{\"groupPictureFavoriteTagAdd\":{" + p1 + R"(,"message":"Likes this picture."}})",
          "{\"groupPictureFavoriteTagRemove\":{" + p1 + "}}"}},
        {"deletePicture",
         [&] { pictures->deletePicture(picture, false); },
         {R"({"groupPictureDelete":{"localOnly":false,)" + p1 + "}}"}},
        {"the two picture marks",
         [&] {
             pictures->clearPictureSplat(picture);
             pictures->clearPictureCommentsSplat(picture);
         },
         {"{\"groupClearSplatPicture\":{" + p1 + "}}", "{\"groupClearSplatPictureComments\":{" + p1 + "}}"}},
        {"the voice notes",
         [&] {
             pictures->appendVoiceNote("/v.amr", picture);
             pictures->deleteVoiceNote(picture);
         },
         {R"({"groupPictureVoicenoteAppend":{"voiceNote":"/v.amr",)" + p1 + "}}",
          "{\"groupPictureVoicenoteDelete\":{" + p1 + "}}"}},
        {"a group's upcoming events",
         [&] {
             events = m_groups->groupEventsManager();
             upcoming = events->events(groupOne);
         },
         {listAll("groupEventsUpcoming", groupOne)}},
        {"clearSplatEventUpcoming",
         [&] { events->clearSplatEventUpcoming(groupOne, "17"); },
         {R"({"groupClearSplatEventUpcoming":{"groupUri":"tuqpim://group/1","eventUpcomingUri":"17"}})"}},
    };
    pav::testing::Script script;
    script.step(
        "the service serves, the UI connects", [&] { connectUi(); }, afterUiEvents([&] { return connected(); }));
    runRows(script, rows);
    ASSERT_EQ(script.run(m_loop, 30000), "") << m_log.lines.join('\n').toStdString();
}

QString elements(const char* message, const QString& type, const QString& id, const QString& items) {
    return QString(R"({")") + message + R"(":{"type":")" + type + (id.isEmpty() ? QString() : R"(","id":")" + id) +
           R"(",)" + (QString(message) == "listChunk" ? R"("last":true,)" : "") + R"("elements":[)" + items + "]}}";
}

TEST_F(GroupRequestsProcessTest, ServiceListsAndRepliesReachThePages) {
    GroupManager::GroupList::Handle groups;
    QSharedPointer<GroupConversationManager> chats;
    QSharedPointer<GroupInvitationManager> invitations;
    QSharedPointer<GroupGlobalsManager> globals;
    GroupRestoreStatusManager::List::Handle restores;
    GroupManager::TimelineList::Handle timeline;
    GroupConversationManager::Conversations groupChats;
    test::GroupDeletedWatcher watcher;
    QStringList added;
    QStringList replies;
    QStringList started;
    const QString chat = R"({"uri":"tuqpim://conversation/1-General","name":"General","groupUri":"tuqpim://group/1",)"
                         R"("latestTimestamp":"1700000000","numMessages":"3","groupConversationStartedTyping":["Al"]})";
    const auto groupElement = [](int n) { return QString(R"({"uri":"tuqpim://group/%1","name":"G%1"})").arg(n); };
    const auto answerLists = [&] {
        say(elements("listAll", "group", "", ""));
        say(elements("listChunk", "group", "", groupElement(1) + "," + groupElement(2)));
        say(elements("listAll", "groupRestoreStatus", "", ""));
        say(elements("listChunk", "groupRestoreStatus", "",
                     R"({"restoreStatusId":"R1","groupName":"Team","state":"RecoveryFailed"})"));
    };
    const auto answerChats = [&] {
        say(elements("listAll", "groupConversation", groupOne, ""));
        say(elements("listChunk", "groupConversation", groupOne, chat));
        say(elements("listAll", "groupConversation", "tuqpim://group/2", ""));
        say(elements("listChunk", "groupConversation", "tuqpim://group/2", ""));
    };
    pav::testing::Script script;
    script.step(
        "the service serves, the UI connects", [&] { connectUi(); }, afterUiEvents([&] { return connected(); }));
    script.step(
        "the pages take the lists and listen",
        [&] {
            groups = m_groups->groups();
            chats = m_groups->groupConversationManager();
            invitations = m_groups->groupInvitationManager();
            restores = m_groups->groupRestoreStatusManager()->restoreStatuses();
            globals = m_groups->groupGlobalsManager();
            EXPECT_FALSE(globals->serviceReady());
            EXPECT_EQ(globals->maxPictureShareSize(), 0);
            EXPECT_EQ(globals->updatesCount(), 0);
            QObject::connect(m_groups.data(), &GroupManager::groupAdded,
                             [&](const Group& group) { added << group.uri(); });
            QObject::connect(
                m_groups.data(), &GroupManager::qrCodeToDisplayResponded,
                [&](const QString& cookie, const QString& code) { replies << "show " + cookie + " " + code; });
            QObject::connect(
                m_groups.data(), &GroupManager::qrCodeResponded,
                [&](const QString& cookie, const QString& status) { replies << "groups " + cookie + " " + status; });
            QObject::connect(invitations.data(), &GroupInvitationManager::qrCodeResponded,
                             [&](const QString& cookie, const QString& status) {
                                 replies << "invitations " + cookie + " " + status;
                             });
            QObject::connect(m_groups.data(), &GroupManager::groupAddAdminResponse,
                             [&](const QString& cookie, bool accepted) {
                                 replies << "admin " + cookie + (accepted ? " yes" : " no");
                             });
            m_groups->connectGroupDeleted(&watcher, &test::GroupDeletedWatcher::onGroupDeleted, "tuqpim://group/3");
            answerLists();
        },
        afterUiEvents([&] { return m_groups->hasGroup(groupOne) && restores->size() == 1 && pending() >= 2; }));
    script.step(
        "each listed group's chats are asked for and joined",
        [&] {
            EXPECT_TRUE(added.isEmpty()) << "a whole list adds nothing one by one";
            EXPECT_EQ(chats->conversationExistence("tuqpim://conversation/1-General"),
                      GroupConversationManager::NotLoaded);
            answerChats();
        },
        afterUiEvents([&] { return chats->conversations().size() == 1 && !chats->conversationsLoading(); }));
    script.step(
        "a chat and its fields",
        [&] {
            const GroupConversation general = chats->conversation("tuqpim://conversation/1-General");
            EXPECT_EQ(general.latestTimestamp(), 1700000000);
            EXPECT_EQ(general.numMessages(), 3);
            EXPECT_TRUE(general.canDelete());
            EXPECT_EQ(general.groupConversationStartedTyping(), QStringList{"Al"});
            EXPECT_EQ(chats->conversationExistence("tuqpim://conversation/1-General"),
                      GroupConversationManager::Exists);
            EXPECT_EQ(chats->conversationExistence("tuqpim://conversation/1-Other"),
                      GroupConversationManager::DoesNotExist);
            EXPECT_EQ(m_groups->groupForConversation("tuqpim://conversation/1-General").name(), "G1");
            groupChats = chats->conversationsForGroup("tuqpim://group/2");
            EXPECT_EQ(groupChats.size(), 0);
            chats->onConversationStarted("k9", [&](const QStringList& keys) { started << keys; });
            say(elements("listAdd", "groupConversation", "tuqpim://group/2",
                         R"({"uri":"tuqpim://conversation/2-Topic","name":"Topic","groupUri":"tuqpim://group/2"})")
                    .replace(R"("elements")", R"("cookie":"k9","elements")"));
            say(elements("listChange", "groupConversation", groupOne,
                         R"({"uri":"tuqpim://conversation/1-General","isUpdated":true,)"
                         R"("groupConversationStartedTyping":["Al","Bo"]})"));
        },
        afterUiEvents([&] { return !started.isEmpty() && chats->conversation(chatOne).isUpdated(); }));
    script.step(
        "the started chat's keys and the change",
        [&] {
            EXPECT_EQ(started, QStringList{"tuqpim://conversation/2-Topic"});
            EXPECT_EQ(groupChats.size(), 1);
            const GroupConversation general = chats->conversation(chatOne);
            EXPECT_EQ(general.groupConversationStartedTyping(), QStringList({"Al", "Bo"}));
            EXPECT_EQ(general.latestTimestamp(), 1700000000) << "a change keeps what it does not carry";
            say(elements("listAdd", "group", "", groupElement(3)));
            say(elements("listRemove", "group", "", groupElement(3)));
            say(elements(
                "listAdd", "global", "",
                R"({"name":"serviceReady","value":{"uri":true}},)"
                R"({"name":"maxPictureShareSize","value":{"sizeInKiloBytes":2048}},)"
                R"({"name":"unseenUpdates","value":{"chats":true,"invites":true,"updates":3,"inviteCount":0}})"));
            say(R"({"groupQRCode":{"groupUri":"tuqpim://group/1","qrcode":"Q1","cookie":"c1"}})");
            say(R"({"GroupQRCode":{"qrcode":"Q2","cookie":"c2"}})");
            say(R"({"groupQRCodeScannedResponse":{"status":"Joined","cookie":"c3"}})");
            say(R"({"groupAdminRequestByPasswordResponse":{"groupUri":"tuqpim://group/1","cookie":"c4"}})");
        },
        afterUiEvents([&] { return replies.size() == 5 && !watcher.heard.isEmpty() && globals->serviceReady(); }));
    script.step(
        "signals, the deleted group and the globals",
        [&] {
            EXPECT_EQ(added, QStringList{"tuqpim://group/3"});
            EXPECT_EQ(watcher.heard, QStringList{"tuqpim://group/3"});
            EXPECT_EQ(replies, QStringList({"show c1 Q1", "show c2 Q2", "groups c3 Joined", "invitations c3 Joined",
                                            "admin c4 no"}));
            EXPECT_EQ(globals->maxPictureShareSize(), 2048);
            EXPECT_EQ(globals->updatesCount(), 3);
            EXPECT_FALSE(globals->hasInvites()) << "the count decides, not the mark";
            EXPECT_FALSE(globals->unseenUpdates().value("events").toBool());
            received();
            globals->clearInvitesSplat();
            globals->clearUpdatesSplat();
            globals->clearChatsSplat();
        },
        afterUiEvents([&] { return pending() >= 2; }));
    script.step("the tab marks that are set are cleared", [&] {
        EXPECT_EQ(received().join('\n').toStdString(), R"({"groupClearSplatUpdate":{}})"
                                                       "\n"
                                                       R"({"groupClearSplat":{"chats":true}})");
    });
    ASSERT_EQ(script.run(m_loop, 30000), "") << m_log.lines.join('\n').toStdString();
}

TEST_F(GroupRequestsProcessTest, InputOfTheWrongShapeLeavesTheListsWorkingAndAResynchRefillsThem) {
    GroupManager::GroupList::Handle groups;
    QSharedPointer<GroupConversationManager> chats;
    QSharedPointer<GroupInvitationManager> invitations;
    QSharedPointer<GroupGlobalsManager> globals;
    GroupManager::TimelineList::Handle timeline;
    std::size_t clients = 0;
    const QString update = R"({"updateId":"U1","updateType":"PicturePost","timestamp":"1700000000123"})";
    // 10,000 invitations in chunks of 1,000, as the service chunks long lists.
    QStringList chunks;
    for (int c = 0; c < 10; ++c) {
        QStringList items;
        for (int i = c * 1000; i < (c + 1) * 1000; ++i)
            items << R"({"invitationId":"I)" + QString::number(i) + R"(","state":"New"})";
        chunks << R"({"listChunk":{"type":"groupInvitation","last":)" + QString(c == 9 ? "true" : "false") +
                      R"(,"elements":[)" + items.join(',') + "]}}";
    }
    const auto answerAll = [&] {
        say(elements("listAll", "group", "", ""));
        say(elements("listChunk", "group", "", R"({"uri":"tuqpim://group/1","name":"G1","isAdmin":true})"));
        say(elements("listAll", "groupConversation", groupOne, ""));
        say(elements("listChunk", "groupConversation", groupOne,
                     R"({"uri":"tuqpim://conversation/1-General","groupUri":"tuqpim://group/1","numMessages":"4"})"));
        say(elements("listAll", "groupUpdates", groupOne, ""));
        say(elements("listChunk", "groupUpdates", groupOne, update));
        say(elements("listAll", "groupInvitation", "", ""));
        for (const QString& chunk : chunks) say(chunk);
        say(elements("listAll", "groupInvitationSent", "", ""));
        say(elements("listChunk", "groupInvitationSent", "", ""));
    };
    const auto filled = [&] {
        return m_groups->hasGroup(groupOne) && !chats->conversationsLoading() && !m_groups->isLoading() &&
               !invitations->receivedInvitationsLoading() && chats->conversations().size() == 1 &&
               invitations->receivedInvitations()->size() == 10000 && timeline->size() == 1;
    };
    pav::testing::Script script;
    script.step(
        "the service serves, the UI connects", [&] { connectUi(); }, afterUiEvents([&] { return connected(); }));
    script.step(
        "the pages take the lists; the service answers, one list with 10,000 elements",
        [&] {
            groups = m_groups->groups();
            chats = m_groups->groupConversationManager();
            invitations = m_groups->groupInvitationManager();
            timeline = m_groups->groupUpdates(groupOne);
            globals = m_groups->groupGlobalsManager();
            EXPECT_EQ(globals->maxPictureShareSize(), 0);
            say(elements("listAdd", "global", "",
                         R"({"name":"maxPictureShareSize","value":{"sizeInKiloBytes":2048}})"));
            answerAll();
        },
        afterUiEvents([&] { return filled() && globals->maxPictureShareSize() == 2048; }));
    script.step(
        "members of the wrong JSON type, missing keys, non-numeric times and unknown names",
        [&] {
            EXPECT_EQ(timeline->at(0).timestamp(), 1700000000123) << "milliseconds, as the service sends them";
            EXPECT_EQ(m_groups->groupForUpdate("U1").uri(), groupOne);
            say(elements("listChange", "group", "",
                         R"({"uri":"tuqpim://group/1","name":5,"isAdmin":"yes","icon":true,"description":null},)"
                         R"({"name":"no uri"},7,"text",null)"));
            say(elements("listChange", "groupConversation", groupOne,
                         R"({"uri":"tuqpim://conversation/1-General","numMessages":12,"latestTimestamp":"abc",)"
                         R"("groupConversationStartedTyping":"Al","canDelete":"no"})"));
            say(elements("listChange", "groupUpdates", groupOne, R"({"updateId":"U1","timestamp":17,"isUnread":1})"));
            say(elements("listChange", "global", "",
                         R"({"name":"maxPictureShareSize","value":"4096"},{"name":"maxPictureShareSize"},)"
                         R"({"name":"bogus","value":{"a":1}},{"value":{"uri":true}})"));
            say(elements("listChange", "groupInvitation", "",
                         R"({"invitationId":"i9999","timestamp":"x","isUnread":"1"})"));
            say(elements("listChange", "group", "", R"({"uri":"tuqpim://group/1","name":"Team 2"})"));
        },
        afterUiEvents([&] { return m_groups->group(groupOne).name() == "Team 2"; }));
    script.step(
        "the fields stayed and the later message applied",
        [&] {
            const Group group = m_groups->group(groupOne);
            EXPECT_TRUE(group.isAdmin());
            EXPECT_EQ(group.icon(), "0");
            EXPECT_EQ(groups->size(), 1);
            const GroupConversation general = chats->conversation("tuqpim://conversation/1-General");
            EXPECT_EQ(general.numMessages(), 4);
            EXPECT_EQ(general.latestTimestamp(), 0);
            EXPECT_TRUE(general.canDelete());
            EXPECT_EQ(timeline->at(0).timestamp(), 1700000000123);
            EXPECT_EQ(globals->maxPictureShareSize(), 2048);
            const PendingGroupInvitation last = invitations->receivedInvitations()->valueForKey("i9999");
            EXPECT_EQ(last.state(), "New");
            EXPECT_EQ(last.timestamp(), 0u);
            clients = m_service->m_clients.size();
            received();
            m_service->drop();
        },
        afterUiEvents([&] { return !m_pipe->connected()->get() || m_service->m_clients.size() == clients; }));
    script.step(
        "the service comes back: every list asks again", [&] { m_service->connect(); },
        afterUiEvents([&] { return m_service->m_clients.size() > clients && pending() >= 6; }));
    script.step(
        "it answers as before: the lists hold what they held, once",
        [&] {
            const QStringList asked = received();
            for (const QString& list :
                 {listAll("group"), listAll("groupConversation", groupOne), listAll("groupUpdates", groupOne),
                  listAll("groupInvitation"), listAll("groupInvitationSent")})
                EXPECT_EQ(asked.count(list), 1) << list.toStdString() << "\n" << asked.join('\n').toStdString();
            EXPECT_TRUE(chats->conversationsLoading());
            answerAll();
        },
        afterUiEvents(filled));
    script.step("nothing doubled", [&] {
        EXPECT_EQ(groups->size(), 1);
        EXPECT_EQ(chats->conversations().size(), 1);
        EXPECT_EQ(m_groups->group(groupOne).name(), "G1");
    });
    ASSERT_EQ(script.run(m_loop, 60000), "") << m_log.lines.join('\n').toStdString();
}

}  // namespace
}  // namespace pav

#include "GroupRequestsProcessTest.moc"
