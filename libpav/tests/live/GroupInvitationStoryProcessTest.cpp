// Inviting into a group between two whole phones' UIs: A creates a group and invites B's PIN from
// the compose invitation sheet; B's received invitation page (opened by id, as the invitation card
// does) shows A's name, the group and a new invitation; B accepts and, while B's join is still on
// its way to A, the page opened again shows "Joining Group" ("Verifying Answer" when B answered
// the invitation's security question); once the join arrives, B's groups service lists the group.
#include "GroupPagesPhone.h"
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/GroupInvitationManager.h"
#include "pav/GroupManager.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pavui/SmartTextArea.h"
#include "pavui/SmartTextField.h"
#include "pavui/groups/CreateGroupSheet.h"
#include "pavui/invitations/GroupComposeInvite.h"
#include "pavui/invitations/GroupInvitationReceivedActivity.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Story.h"
#include "testing/server/Report.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>

#include <memory>
#include <vector>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

// B's group datagrams (key exchange and data), reported delivered at once but handed on only when released: B's join
// reaches A late, as over a slow network.
class HeldDatagrams {
public:
    HeldDatagrams(pav::testing::server::ServerPeer& peer, const Phone& sender) : m_peer(peer) {
        peer.setSendHook([this, &sender](const pav::testing::server::Entry& entry) {
            if (!m_holding || entry.pin != sender.pin() || entry.cid().rfind("TUQ", 0) != 0) return false;
            m_peer.report(entry, pav::testing::server::Report::Delivered());
            m_held.push_back(entry);
            return true;
        });
    }
    ~HeldDatagrams() { m_peer.setSendHook({}); }
    void hold() { m_holding = true; }
    std::size_t held() const { return m_held.size(); }
    void release() {
        m_holding = false;
        for (const auto& entry : m_held)
            for (const auto& to : entry.to())
                m_peer.deliver(to, entry.cid(), entry.payload(), entry.field("addr"), entry.pin);
        m_held.clear();
    }

private:
    pav::testing::server::ServerPeer& m_peer;
    bool m_holding = false;
    std::vector<pav::testing::server::Entry> m_held;
};

template <class T = QObject>
T* child(QObject* root, const char* name) {
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

QString labelText(QObject* root, const char* name) {
    auto* label = child<wm::rillwork::Label>(root, name);
    return label ? label->text() : QString();
}

class GroupInvitationStoryProcessTest : public test::GroupPhonesTest {
protected:
    GroupInvitationStoryProcessTest() : GroupPhonesTest("0a0b0c93", "0b0b0c94", 151) {}

    // With an answer, A's invitation asks B the sheet's first question, which B answers.
    void story(const QString& answer, const QString& pendingState, const QString& pendingStatus);

    test::TemporaryHome m_home;
    test::AssetDir m_assets{"libpav/assets"};
};

void GroupInvitationStoryProcessTest::story(const QString& answer, const QString& pendingState,
                                            const QString& pendingStatus) {
    test::GroupPagesPhone pa;
    test::GroupPagesPhone pb;
    QString group;
    QPointer<pavui::CreateGroupSheet> create;
    QPointer<pavui::GroupComposeInvite> compose;
    QPointer<pavui::GroupInvitationReceivedActivity> shown;
    GroupManager::GroupList::Handle groupsA;
    GroupManager::GroupList::Handle groupsB;
    GroupInvitationManager::ReceivedList::Handle receivedB;
    HeldDatagrams held(m_server.peer(), b);
    const QString pinB = QString::fromStdString(b.pin());
    const auto showInvitation = [&](pavui::GroupInvitationReceivedActivity* activity) {
        shown = activity;
        pb.navigation->push(activity, true);
    };
    const auto page = [&]() -> wm::rillwork::Page* { return shown ? shown->page() : nullptr; };
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    script
        .step(
            "A creates a group",
            [&] {
                pa.start(a, QString());
                pb.start(b, QString());
                groupsA = pa.services->groupManager()->groups();
                groupsB = pb.services->groupManager()->groups();
                receivedB = pb.services->groupManager()->groupInvitationManager()->receivedInvitations();
                create = new pavui::CreateGroupSheet({}, {}, pa.services->groupManager(),
                                                     [&](pavui::SpNavigationContext, QString uri) { group = uri; });
                create->sheet()->findChild<pavui::SmartTextArea*>("groupName")->textArea()->type("Climbers");
                create->sheet()->findChild<wm::rillwork::ActionItem*>("saveButton")->trigger();
            },
            afterUiEvents([&] { return !group.isEmpty(); }))
        .step(
            "A shows the security question on invitations when an answer is to be given",
            [&] {
                pa.services->pavServices()->optionsManager()->setValue("showSecurityQuestionOnInvites",
                                                                       !answer.isEmpty());
            },
            afterUiEvents([&] {
                const QVariant shown =
                    pa.services->pavServices()->optionsManager()->value("showSecurityQuestionOnInvites");
                return shown.isValid() && shown.toBool() == !answer.isEmpty();
            }))
        .step(
            "A opens the compose sheet",
            [&] {
                compose = new pavui::GroupComposeInvite(pa.services, pa.activity, group, {});
                ASSERT_NE(compose->sheet(), nullptr);
            },
            afterUiEvents([&] {
                return labelText(compose->sheet(), "message") ==
                           "I'd like to invite you to join my group called \"Climbers\"." &&
                       child(compose->sheet(), "securityQuestionContainer")->property("visible").toBool() ==
                           !answer.isEmpty();
            }))
        .step(
            "A invites B's PIN, typed into the sheet",
            [&] {
                if (!answer.isEmpty()) {
                    child<wm::rillwork::DropDown>(compose->sheet(), "securityDropDown")->setSelectedIndex(1);
                    child<pavui::SmartTextField>(compose->sheet(), "securityAnswer")->textField()->type(answer);
                }
                compose->tokenEntry()->typeQuery(pinB.toLower());
                ASSERT_TRUE(compose->tokenEntry()->pick(0));
                child<wm::rillwork::ActionItem>(compose->sheet(), "sendAction")->trigger();
                EXPECT_FALSE(compose->sheet()->isOpened());
            },
            afterUiEvents([&] { return receivedB->size() == 1; }))
        .step(
            "B opens the invitation by its id: A's name, the group and a new invitation",
            [&] {
                showInvitation(new pavui::GroupInvitationReceivedActivity(
                    pavui::PageContext{pb.navigation, pb.activity, pb.services}, receivedB->at(0).invitationId()));
            },
            afterUiEvents([&] { return labelText(page(), "invitorName") == "Alice"; }))
        .step(
            "B accepts while B's join is held on its way to A",
            [&] {
                EXPECT_EQ(labelText(page(), "invitationMessage"),
                          "Alice would like to invite you to the group called \"Climbers\".");
                EXPECT_EQ(child<wm::rillwork::TitleBar>(page(), "titleBar")->title(), "Invite to Climbers");
                EXPECT_EQ(labelText(page(), "invitorPin"), "PIN " + QString::fromStdString(a.pin()).toUpper());
                EXPECT_EQ(shown->invitation().state(), "New");
                EXPECT_EQ(shown->invitation().securityQuestion(), answer.isEmpty() ? "" : "Where did we meet?");
                EXPECT_FALSE(child<wm::rillwork::Label>(page(), "invitationStatus")->isVisible());
                ASSERT_TRUE(child<wm::rillwork::ActionItem>(page(), "acceptAction")->isEnabled());
                held.hold();
                child<wm::rillwork::ActionItem>(page(), "acceptAction")->trigger();
                if (answer.isEmpty()) return;
                const QList<wm::rillwork::AbstractDialog*> open = wm::rillwork::AbstractDialog::openSheets();
                ASSERT_FALSE(open.isEmpty());
                wm::rillwork::AbstractDialog* dialog = open.last();
                EXPECT_EQ(dialog->property("question").toString(), "Where did we meet?");
                dialog->findChild<pavui::SmartTextArea*>("answer")->textArea()->type(answer);
                dialog->findChild<wm::rillwork::Button*>("actionButton")->click();
            },
            afterUiEvents([&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return shown.isNull() && pb.pane->count() == 0 && receivedB->size() == 1 &&
                       receivedB->at(0).state() == pendingState;
            }))
        .step(
            "B opens it again from the invitation list: the join is pending",
            [&] {
                showInvitation(new pavui::GroupInvitationReceivedActivity(
                    pavui::PageContext{pb.navigation, pb.activity, pb.services}, receivedB->at(0)));
            },
            afterUiEvents([&] { return labelText(page(), "invitationStatus") == pendingStatus; }))
        .step(
            "B's join reaches A: B's groups service lists the group",
            [&] {
                EXPECT_TRUE(child<wm::rillwork::Label>(page(), "invitationStatus")->isVisible());
                EXPECT_FALSE(child<wm::rillwork::ActionItem>(page(), "acceptAction")->isEnabled());
                EXPECT_FALSE(child<wm::rillwork::ActionItem>(page(), "ignoreAction")->isEnabled());
                EXPECT_GE(held.held(), 1u);
                held.release();
            },
            afterUiEvents([&] { return pb.services->groupManager()->hasGroup(group); }))
        .step("B holds the group by its name",
              [&] { EXPECT_EQ(pb.services->groupManager()->group(group).name(), "Climbers"); });
    const std::string stuck = script.run(m_loop, 150000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_phones) << m_log.lines.join('\n').toStdString();
    delete create.data();
    delete compose.data();
    groupsA.reset();
    groupsB.reset();
    receivedB.reset();
    pb.reset();
    pa.reset();
}

TEST_F(GroupInvitationStoryProcessTest, BJoinsAGroupAInvitedItToFromTheComposeSheet) {
    story(QString(), "InvitationAcceptedWaitingForConfirmation", "Joining Group");
}

TEST_F(GroupInvitationStoryProcessTest, BAnswersTheSecurityQuestionAndJoins) {
    story("Lisbon", "InvitationAcceptedWaitingForPasswordVerification", "Verifying Answer");
}

}  // namespace
}  // namespace pav
