// The group data managers against a groups service played by the test on a real zeld: every
// request as the service receives it (order, JSON types, texts, and Python's json reads each), the
// change element of a group over its rules, the three replies as signals, and service input of the
// wrong shape that must leave the lists working.
#include "QtSteps.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/GroupConversationManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupInvitationManager.h"
#include "pav/GroupManager.h"
#include "pav/GroupRestoreStatusManager.h"
#include "pav/PPSManager.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/ScriptedService.h"

#include <gtest/gtest.h>

#include <functional>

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
        m_service = std::make_unique<orv::test::ScriptedService>(m_loop, "/pps/services/wmgroups/tuq");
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
        ASSERT_TRUE(m_service->answer(m_service->m_clients.back(), {orv::pps::Attribute("msg", "tuq-pps"),
                                                                    orv::pps::Attribute("dat", "json",
                                                                                        json.toStdString())}));
    }
    // What the service received since the last call.
    QStringList received() {
        QStringList texts;
        for (std::size_t i = m_taken; i < m_service->m_received.size(); ++i) {
            EXPECT_EQ(m_service->m_received[i].msg, "tuq-pps");
            texts << QString::fromStdString(m_service->m_received[i].dat);
        }
        m_taken = m_service->m_received.size();
        test::noteRequestTexts(texts);
        return texts;
    }
    std::size_t pending() const { return m_service->m_received.size() - m_taken; }

    // Runs the rows one by one: each must reach the service as its texts.
    void runRows(orv::test::Script& script, const std::vector<Row>& rows) {
        for (const Row& row : rows)
            script.step(
                row.what, [&row] { row.call(); },
                afterUiEvents([this, &row] {
                    if (pending() < std::size_t(row.sent.size())) return false;
                    EXPECT_EQ(received(), row.sent) << row.what;
                    return true;
                }));
    }

    iface::testing::LogCapture m_log;
    orv::io::AsyncLoop m_loop;
    zel::testing::ZeldProcess m_zeld;
    std::unique_ptr<orv::test::ScriptedService> m_service;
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
        {"the group list asks for every group", [&] { groups = m_groups->groups(); }, {listAll("group")}},
        {"createGroup",
         [&] { m_groups->createGroup("3", "", false, "General", "Ours", "Team", "c1"); },
         {R"({"groupCreateNew":{"description":"Ours","name":"Team","allowNonAdminToInvite":false,)"
          R"("localizedGeneralDiscussionConversationName":"General","customIcon":"","icon":"3","cookie":"c1"}})"}},
        {"deleteGroup", [&] { m_groups->deleteGroup(groupOne); }, {"{\"groupDelete\":{" + g1 + "}}"}},
        {"leaveGroup", [&] { m_groups->leaveGroup(groupOne); }, {"{\"groupLeave\":{" + g1 + "}}"}},
        {"requestGroupQRCode", [&] { m_groups->requestQRCode(groupOne, "q1"); },
         {"{\"groupQRCodeGet\":{" + g1 + R"(,"cookie":"q1"}})"}},
        {"requestGroupAccess", [&] { m_groups->requestGroupAccess("CODE", "q2"); },
         {R"({"groupQRCodeScannedRequestGroupAccess":{"qrcode":"CODE","cookie":"q2"}})"}},
        {"removeMember", [&] { m_groups->removeMember(groupOne, member); },
         {R"({"groupMemberRemove":{"contactUri":")" + member + "\"," + g1 + "}}"}},
        {"addAdmin", [&] { m_groups->addAdmin(groupOne, member); },
         {R"({"groupMemberAdminAdd":{"contactUri":")" + member + "\"," + g1 + "}}"}},
        {"removeAdmin", [&] { m_groups->removeAdmin(groupOne, member); },
         {R"({"groupMemberAdminRemove":{"contactUri":")" + member + "\"," + g1 + "}}"}},
        {"setAdminPassword", [&] { m_groups->setAdminPassword(groupOne, "pw \"1\""); },
         {R"({"groupAdminSetPassword":{"setAdministratorPassword":"pw \"1\"",)" + g1 + "}}"}},
        {"requestAdminByPassword",
         [&] { m_groups->requestAdminByPassword(GroupAdminRequestByPassword(groupOne, "pw", "a1")); },
         {"{\"groupAdminRequestByPassword\":{" + g1 + R"(,"password":"pw","cookie":"a1"}})"}},
        {"setPersonalQRCodeDisplayed shown", [&] { m_groups->setPersonalQRCodeDisplayed(true, "QR"); },
         {R"({"groupPersonalQRCodeDisplayed":{"displayed":true,"qrcode":"QR"}})"}},
        {"setPersonalQRCodeDisplayed hidden: no barcode", [&] { m_groups->setPersonalQRCodeDisplayed(false, "QR"); },
         {R"({"groupPersonalQRCodeDisplayed":{"displayed":false}})"}},
        {"discussList", [&] { m_groups->discussList("Fresh", "tuqpim://groupList/1_5"); },
         {R"({"groupListDiscuss":{"message":"Fresh","groupListUri":"tuqpim://groupList/1_5"}})"}},
        {"setIgnoreUpdatesForThisGroup", [&] { m_groups->setIgnoreUpdatesForThisGroup(groupOne, true); },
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
        {"clearUpdatesSplat of a group", [&] { m_groups->clearUpdatesSplat(groupOne); },
         {"{\"groupClearSplatUpdate\":{" + g1 + "}}"}},
        {"clearGroupListSplat: the members' mark first", [&] { m_groups->clearGroupListSplat(groupOne); },
         {splat("Members"), "{\"groupClearSplatGroupList\":{" + g1 + "}}"}},
        {"a group's timeline asks for its updates", [&] { timeline = m_groups->groupUpdates(groupOne); },
         {listAll("groupUpdates", groupOne)}},
        {"the restore list asks for its entries",
         [&] {
             restores = m_groups->groupRestoreStatusManager();
             restoreList = restores->restoreStatuses();
         },
         {listAll("groupRestoreStatus")}},
        {"retryRestore", [&] { restores->retryRestore("R1"); },
         {R"({"groupRestoreManualRetry":{"restoreStatusId":"R1"}})"}},
        {"removeRestoreStatus", [&] { restores->removeRestoreStatus("r1"); },
         {R"({"requestListRemove":{"elements":[{"restoreStatusId":"r1"}],"type":"groupRestoreStatus"}})"}},
        {"the invitation manager asks for both lists", [&] { invitations = m_groups->groupInvitationManager(); },
         {listAll("groupInvitation"), listAll("groupInvitationSent")}},
    };
    orv::test::Script script;
    script.step("the service serves, the UI connects", [&] { connectUi(); }, afterUiEvents([&] { return connected(); }));
    runRows(script, rows);
    ASSERT_EQ(script.run(m_loop, 30000), "") << m_log.lines.join('\n').toStdString();
}

}  // namespace
}  // namespace pav
