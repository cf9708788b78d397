// The received group invitation screen on a scripted core and groups service: the inviter, group,
// date and status as the live list has them, built from a record or by id; accepting with and
// without a security question, at and under the group limit; ignoring, deleting a denied
// invitation, and the seen mark on leaving.
#include "InvitationScreensSupport.h"

#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pavui/SmartTextArea.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/invitations/GroupInvitationReceivedActivity.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextControls.h"

namespace pavui {
namespace {

using wm::rillwork::ActionItem;
using wm::rillwork::Label;

const char* const st_bob = "pavpim://user/pin/bb02cc03";

class GroupInvitationReceivedActivityTest : public test::InvitationScreenTest {
protected:
    void SetUp() override {
        InvitationScreenTest::SetUp();
        users({user("u:b", "Bob", "bb02cc03")});
        hold(m_services->pavServices()->groupManager()->groups());
        deliverToGroups(R"({"listAll":{"type":"group"}})");
        deliverToGroups(R"({"listChunk":{"type":"group","last":true,"elements":[{"uri":"g://1","name":"One"}]}})");
        ASSERT_TRUE(QTest::qWaitFor([&] { return groups()->groups()->size() == 1; }, 5000));
    }
    QSharedPointer<pav::GroupManager> groups() const { return m_services->pavServices()->groupManager(); }

    static QString invite(const char* id, const char* state, const char* question = "", const char* inviter = st_bob) {
        return QString(R"({"invitationId":"%1","groupName":"Hikers <b>","inviterUri":"%2","timestamp":"1700000000",)"
                       R"("state":"%3","securityQuestion":"%4","inviterDisplayName":"Bo <i>","isUnread":true})")
            .arg(id, inviter, state, question);
    }
    void received(const QStringList& elements) {
        deliverToGroups(R"({"listAll":{"type":"groupInvitation"}})");
        deliverToGroups(
            QString(R"({"listChunk":{"type":"groupInvitation","elements":[%1],"last":true}})").arg(elements.join(',')));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !groups()->groupInvitationManager()->isReceivedListPending(); }, 5000));
        iface::testing::turnLoop();
    }
    // Delivers a change of one invitation's state and waits for the live list to hold it.
    void change(const char* id, const char* state, const char* question = "") {
        deliverToGroups(
            QString(R"({"listChange":{"type":"groupInvitation","elements":[%1]}})").arg(invite(id, state, question)));
        const auto list = groups()->groupInvitationManager()->receivedInvitations();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->valueForKey(id).state() == state; }, 5000));
        iface::testing::turnLoop();
    }
    void maxGroups(int count) {
        const auto globals = groups()->groupGlobalsManager();
        globals->maxGroupsAllowed();
        deliverToGroups(QString(R"({"listAdd":{"type":"global","elements":[{"name":"maxGroupsAllowed",)"
                                R"("value":{"groupCount":%1}}]}})")
                            .arg(count));
        ASSERT_TRUE(QTest::qWaitFor([&] { return globals->maxGroupsAllowed() == count; }, 5000));
        iface::testing::turnLoop();
    }
    pav::PendingGroupInvitation record(const char* id, const char* question = "") const {
        return pav::PendingGroupInvitation("Hikers <b>", id, "Bo <i>", st_bob, "", "", 1700000000, question, true,
                                           "New");
    }
    GroupInvitationReceivedActivity* open(const pav::PendingGroupInvitation& invitation) {
        return show(new GroupInvitationReceivedActivity(PageContext{m_navigation, m_context, m_services}, invitation));
    }
    GroupInvitationReceivedActivity* open(const QString& id) {
        return show(new GroupInvitationReceivedActivity(PageContext{m_navigation, m_context, m_services}, id));
    }
    QString text(const char* name) const { return find<Label>(name) ? find<Label>(name)->text() : "<none>"; }
    bool enabled(const char* action) const { return find<ActionItem>(action)->isEnabled(); }
    QStringList sentKinds() {
        QStringList kinds;
        for (const QString& request : groupRequests()) kinds << kind(request);
        return kinds;
    }
};

TEST_F(GroupInvitationReceivedActivityTest, ShowsTheInviterTheGroupAndANewInvitation) {
    received({invite("g1", "New")});
    open(record("g1"));
    EXPECT_EQ(text("invitationMessage"), "Bo <i> would like to invite you to the group called \"Hikers <b>\".");
    EXPECT_EQ(find<Label>("invitationMessage")->textFormat(), int(wm::rillwork::TextFormat::Plain));
    EXPECT_EQ(find<Label>("invitorName")->textFormat(), int(wm::rillwork::TextFormat::Plain));
    EXPECT_EQ(text("invitorPin"), "PIN bb02cc03");
    EXPECT_EQ(text("invitorName"), "Bo <i>") << "until the PIN's owner is known";
    EXPECT_EQ(find<wm::rillwork::TitleBar>("titleBar")->title(), "Invite to Hikers <b>");
    EXPECT_EQ(text("dateReceived"), m_services->uiServices()->timestampManager()->formatRelativeTime(1700000000, 2));
    EXPECT_FALSE(find<Label>("invitationStatus")->isVisible());
    EXPECT_TRUE(enabled("acceptAction"));
    EXPECT_TRUE(enabled("ignoreAction"));
    answerPins({{"bb02cc03", "u:b"}});
    EXPECT_EQ(text("invitorName"), "Bob");
}

TEST_F(GroupInvitationReceivedActivityTest, AnInviterWithoutAPinUriIsShownByDisplayName) {
    received({invite("g1", "New", "", "wmgroups://contact/77")});
    pav::PendingGroupInvitation invitation = record("g1");
    invitation.editFields().inviterUri = "wmgroups://contact/77";
    open(invitation);
    EXPECT_EQ(text("invitorPin"), "");
    EXPECT_EQ(text("invitorName"), "Bo <i>");
}

TEST_F(GroupInvitationReceivedActivityTest, BuiltByIdItWaitsForTheListAndThenFollowsIt) {
    iface::testing::LogCapture log;
    open(QString("G1"));
    EXPECT_GE(log.count("waiting for group invite list"), 1);
    EXPECT_EQ(text("invitationMessage"), "");
    EXPECT_FALSE(enabled("acceptAction"));
    received({invite("g2", "New"), invite("g1", "New")});
    EXPECT_EQ(text("invitationMessage"), "Bo <i> would like to invite you to the group called \"Hikers <b>\".");
    EXPECT_TRUE(enabled("acceptAction"));
    change("g1", "InvitationAcceptedWaitingForConfirmation");
    EXPECT_EQ(text("invitationStatus"), "Joining Group");
    EXPECT_FALSE(enabled("acceptAction"));
}

TEST_F(GroupInvitationReceivedActivityTest, AnIdNotInTheListShowsNothingToAnswer) {
    received({invite("g2", "New")});
    open(QString("g1"));
    EXPECT_EQ(text("invitationStatus"), "");
    EXPECT_FALSE(enabled("acceptAction"));
    EXPECT_FALSE(enabled("ignoreAction"));
    EXPECT_EQ(find<wm::rillwork::TitleBar>("titleBar")->title(), "Invite to ");
}

TEST_F(GroupInvitationReceivedActivityTest, TheStatusByState) {
    const struct {
        const char* state;
        const char* status;
        bool accept;
        bool ignore;
        const char* ignoreTitle;
    } cases[] = {
        {"InvitationAcceptedWaitingForConfirmation", "Joining Group", false, false, "Ignore"},
        {"InvitationAcceptedWaitingForPasswordVerification", "Verifying Answer", false, false, "Ignore"},
        {"FailedToJoinTooManyMembers", "Denied: This group is already full.", false, true, "Delete"},
        {"FailedToJoinNoInvitation", "Denied: Bo <i> deleted this invitation.", false, true, "Delete"},
        {"FailedToJoinBadPassword", "Denied: The answer to the security question was incorrect.", false, true,
         "Delete"},
        {"Unheard", "Denied: The answer to the security question was incorrect.", false, true, "Delete"},
    };
    received({invite("g1", "New")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        change("g1", c.state);
        open(record("g1"));
        EXPECT_EQ(text("invitationStatus"), c.status);
        EXPECT_TRUE(find<Label>("invitationStatus")->isVisible());
        EXPECT_EQ(enabled("acceptAction"), c.accept);
        EXPECT_EQ(enabled("ignoreAction"), c.ignore);
        EXPECT_EQ(find<ActionItem>("ignoreAction")->title(), c.ignoreTitle);
        m_navigation->performPop(m_shown);
        EXPECT_TRUE(popped());
        EXPECT_EQ(sentKinds(), QStringList({"groupClearSplatInvitation"})) << "leaving marks it seen";
    }
}

TEST_F(GroupInvitationReceivedActivityTest, DeletingADeniedInvitationRemovesItAndLeaves) {
    received({invite("g1", "FailedToJoinBadPassword")});
    open(record("g1"));
    groupRequests();
    find<ActionItem>("ignoreAction")->trigger();
    EXPECT_TRUE(popped());
    const QStringList sent = groupRequests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(kind(sent[0]), "groupInvitationRemove");
    EXPECT_EQ(body(sent[0])["invitationId"].toString(), "g1");
    EXPECT_EQ(kind(sent[1]), "groupClearSplatInvitation");
}

TEST_F(GroupInvitationReceivedActivityTest, AcceptingWithoutAQuestionAnswersAndLeaves) {
    maxGroups(2);
    received({invite("g1", "New")});
    open(record("g1"));
    groupRequests();
    find<ActionItem>("acceptAction")->trigger();
    EXPECT_TRUE(popped());
    const QStringList sent = groupRequests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(kind(sent[0]), "groupInvitationResponse");
    EXPECT_EQ(body(sent[0])["responseType"].toString(), "Accept");
    EXPECT_EQ(body(sent[0])["invitationId"].toString(), "g1");
    EXPECT_FALSE(body(sent[0]).contains("securityResponse"));
}

TEST_F(GroupInvitationReceivedActivityTest, AcceptingWithAQuestionAsksForTheAnswerAndTheStatusFollows) {
    received({invite("g1", "New", "Peak?")});
    open(record("g1", "Peak?"));
    groupRequests();
    find<ActionItem>("acceptAction")->trigger();
    wm::rillwork::Dialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("question").toString(), "Peak?");
    EXPECT_TRUE(groupRequests().isEmpty());
    EXPECT_FALSE(popped());

    change("g1", "InvitationAcceptedWaitingForPasswordVerification", "Peak?");
    EXPECT_EQ(text("invitationStatus"), "Verifying Answer");
    EXPECT_FALSE(enabled("acceptAction"));

    iface::testing::LogCapture log;
    dialog->findChild<SmartTextArea*>("answer")->textArea()->type("Everest");
    dialog->findChild<wm::rillwork::Button*>("actionButton")->click();
    EXPECT_TRUE(popped());
    const QStringList sent = groupRequests();
    ASSERT_GE(sent.size(), 1);
    EXPECT_EQ(kind(sent[0]), "groupInvitationResponse");
    EXPECT_EQ(body(sent[0])["securityResponse"].toString(), "Everest");
    for (const QString& line : log.lines) EXPECT_FALSE(line.contains("Everest")) << qPrintable(line);
}

TEST_F(GroupInvitationReceivedActivityTest, AtTheGroupLimitAcceptingTellsAndOffersToIgnore) {
    maxGroups(1);
    received({invite("g1", "New")});
    open(record("g1"));
    groupRequests();
    find<ActionItem>("acceptAction")->trigger();
    EXPECT_EQ(toast(), "Max number of groups reached");
    EXPECT_EQ(m_context->currentToast()->position(), 0);
    wm::rillwork::Dialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "ignoreGroupInvitationLayer");
    EXPECT_EQ(dialog->property("sender").toString(), "Bo <i>");
    EXPECT_TRUE(groupRequests().isEmpty());
    dialog->findChild<wm::rillwork::Button*>("actionButton")->click();
    EXPECT_TRUE(popped());
    const QStringList sent = groupRequests();
    ASSERT_GE(sent.size(), 1);
    EXPECT_EQ(kind(sent[0]), "groupInvitationResponse");
    EXPECT_TRUE(body(sent[0])["responseType"].toString().startsWith("Decline"));
}

TEST_F(GroupInvitationReceivedActivityTest, AnUnknownGroupLimitRefusesNoAcceptance) {
    received({invite("g1", "New")});
    ASSERT_EQ(groups()->groupGlobalsManager()->maxGroupsAllowed(), 0);
    open(record("g1"));
    groupRequests();
    find<ActionItem>("acceptAction")->trigger();
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_TRUE(popped());
    EXPECT_EQ(sentKinds(), QStringList({"groupInvitationResponse", "groupClearSplatInvitation"}));
}

TEST_F(GroupInvitationReceivedActivityTest, IgnoringCancelledKeepsThePage) {
    received({invite("g1", "New")});
    open(record("g1"));
    groupRequests();
    find<ActionItem>("ignoreAction")->trigger();
    wm::rillwork::Dialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<wm::rillwork::Button*>("cancelButton")->click();
    EXPECT_FALSE(popped());
    EXPECT_TRUE(groupRequests().isEmpty());
}

}  // namespace
}  // namespace pavui
