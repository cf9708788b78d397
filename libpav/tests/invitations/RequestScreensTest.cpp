// The sent and received contact invitation screens on a scripted core: what they show and how they
// follow the invitation, the inert received screen until the list holds its invitation, and what
// delete, accept and ignore send before the screen pops.
#include "InvitationScreensSupport.h"

#include "pav/PAVServices.h"
#include "pav/RequestManager.h"
#include "pavui/SmartTextArea.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/invitations/ReceivedRequestActivity.h"
#include "pavui/invitations/SentRequestActivity.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/TextControls.h"

namespace pavui {
namespace {

const char* const st_seven = "pavpim://invitationid/7";

QString relative(const QSharedPointer<AllServices>& services, qint64 seconds) {
    return services->uiServices()->timestampManager()->formatRelativeTime(seconds, 2);
}

class SentRequestScreenTest : public test::InvitationScreenTest {
protected:
    void SetUp() override {
        InvitationScreenTest::SetUp();
        users({user("u:a", "Ann", "aa01")});
    }
    SentRequestActivity* open(pav::PendingContactStatus::Type status) {
        const pav::PendingContact invitation(st_seven, "u:a", "See you <b>", status, "", false, 1700000000, true);
        const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
        return show(new SentRequestActivity(m_navigation, m_context, pav->contactManager(), pav->requestManager(),
                                            m_services->uiServices()->timestampManager(), invitation));
    }
    void trigger(const char* name) {
        auto* action = find<wm::rillwork::AbstractActionItem>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        iface::testing::turnLoop();
    }
    static QJsonObject sent(const char* status) {
        return pendingContact("7", "u:a",
                              {{"incoming", false}, {"status", status}, {"greeting", "See you <b>"}, {"read", true}});
    }
};

TEST_F(SentRequestScreenTest, ShowsTheInvitationAndFollowsItsStatus) {
    open(pav::PendingContactStatus::New);
    // The invitation given stands until the list has come.
    EXPECT_EQ(property("name").toString(), "Ann");
    EXPECT_EQ(property("message").toString(), "See you <b>");
    EXPECT_EQ(property("statusMessage").toString(), "Pending");
    EXPECT_EQ(property("sentTime").toString(), relative(m_services, 1700000000));
    EXPECT_FALSE(property("rejected").toBool());

    pendingContacts({sent("New")});
    EXPECT_EQ(property("message").toString(), "See you <b>");
    const struct {
        const char* status;
        const char* text;
        bool rejected;
    } cases[] = {{"Rejected", "Invitation declined", true},
                 {"BadPassword", "", false},
                 {"Accepted", "Pending", false},
                 {"Rejected", "Invitation declined", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        changePendingContact(sent(c.status));
        EXPECT_EQ(property("statusMessage").toString(), c.text);
        EXPECT_EQ(property("rejected").toBool(), c.rejected);
    }
    changeUser(user("u:a", "Anna", "aa01"));
    EXPECT_EQ(property("name").toString(), "Anna");

    // An invitation that has gone shows the empty record, and Delete still names it.
    deliver(R"({"listRemove":{"type":"pendingContact","elements":[{"id":"7"}]}})");
    iface::testing::turnLoop();
    EXPECT_EQ(property("name").toString(), "");
    EXPECT_EQ(property("message").toString(), "");
    EXPECT_EQ(property("statusMessage").toString(), "Pending");
    EXPECT_FALSE(property("rejected").toBool());
    trigger("cancel");
    auto* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    click<wm::rillwork::Button>(dialog, "actionButton");
    EXPECT_EQ(sentRequests(),
              QStringList(R"({"contactInvitationDelete":{"id":"7","ignore":false,"sendResponse":false}})"));
    EXPECT_TRUE(popped());
}

TEST_F(SentRequestScreenTest, ADeclinedInvitationGoesAtOnceAPendingOneAsksFirst) {
    const QString deletion = R"({"contactInvitationDelete":{"id":"7","ignore":false,"sendResponse":false}})";
    open(pav::PendingContactStatus::New);
    pendingContacts({sent("Rejected")});
    ASSERT_TRUE(property("rejected").toBool());
    trigger("cancel");
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(sentRequests(), QStringList(deletion));
    EXPECT_EQ(toast(), "Invitation deleted");
    EXPECT_TRUE(popped());

    m_context->currentToast()->deleteLater();
    pavtest::turnAndDelete();
    open(pav::PendingContactStatus::New);
    trigger("cancel");
    wm::rillwork::Dialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("dialogTitle").toString(), "Delete invitation?");
    click<wm::rillwork::Button>(dialog, "cancelButton");
    EXPECT_FALSE(popped());
    EXPECT_EQ(sentRequests(), QStringList());

    trigger("cancel");
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    click<wm::rillwork::Button>(dialog, "actionButton");
    EXPECT_EQ(sentRequests(), QStringList(deletion));
    EXPECT_EQ(toast(), "Invitation deleted");
    EXPECT_TRUE(popped());
}

class ReceivedRequestScreenTest : public test::InvitationScreenTest {
protected:
    void SetUp() override {
        InvitationScreenTest::SetUp();
        users({user("u:a", "Ann", "aa01"), QJsonObject{{"uri", "u:n"}, {"displayName", "Nia"}},
               QJsonObject{{"uri", "u:p"}, {"pins", QJsonArray{"cc03"}}}});
        categories({category(1, "Friends", false), category(4, "Work")});
        setDefaultCategory(1);
    }
    ReceivedRequestActivity* open() {
        return show(new ReceivedRequestActivity(PageContext{m_navigation, m_context, m_services}, st_seven));
    }
    // The screen on the loaded list, its read change taken.
    void openLoaded(const QJsonObject& fields = {}) {
        open();
        pendingContacts({pendingContact("7", "u:a", fields)});
        ASSERT_TRUE(property("enableActions").toBool());
        requests();
    }
    void trigger(const char* name) {
        auto* action = find<wm::rillwork::ActionItem>(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
        iface::testing::turnLoop();
    }
};

TEST_F(ReceivedRequestScreenTest, StaysInertUntilTheListHoldsTheInvitationThenMarksItRead) {
    // Nothing else holds the invitation list: the screen asks for it itself.
    open();
    bool asked = false;
    for (const QString& request : allRequests())
        asked = asked || (kind(request) == "requestListAll" && body(request)["type"] == "pendingContact");
    EXPECT_TRUE(asked);
    EXPECT_FALSE(property("enableActions").toBool());
    EXPECT_FALSE(find<wm::rillwork::ActionItem>("acceptAction")->isEnabled());

    pendingContacts({pendingContact("8", "u:a")});
    EXPECT_FALSE(property("enableActions").toBool());
    EXPECT_EQ(property("inviteeName").toString(), "");
    EXPECT_EQ(sentRequests(), QStringList());

    deliver(QString(R"({"listAdd":{"type":"pendingContact","elements":[%1]}})")
                .arg(compact(pendingContact("7", "u:a", {{"greeting", "Hello <i>"}}))));
    iface::testing::turnLoop();
    EXPECT_TRUE(property("enableActions").toBool());
    EXPECT_TRUE(find<wm::rillwork::ActionItem>("acceptAction")->isEnabled());
    EXPECT_EQ(property("inviteeName").toString(), "Ann");
    EXPECT_EQ(property("inviteePin").toString(), "PIN AA01");
    EXPECT_EQ(property("messageText").toString(), "Hello <i>");
    auto* message = find<wm::rillwork::Label>("messageLabel");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->textFormat(), 1) << "plain text";
    EXPECT_EQ(message->text(), "Hello <i>");
    EXPECT_EQ(property("timestamp").toString(), relative(m_services, 1700000000));
    auto* category = find<wm::rillwork::DropDown>("category");
    ASSERT_NE(category, nullptr);
    ASSERT_EQ(category->count(), 2);
    EXPECT_EQ(category->selectedIndex(), 0);
    EXPECT_EQ(category->at(1)->text(), "Work");
    EXPECT_EQ(
        sentRequests(),
        QStringList(
            R"({"requestListChange":{"cookie":"pavOwn","elements":[{"id":"7","read":true}],"type":"pendingContact"}})"));

    changePendingContact(pendingContact("7", "u:a", {{"read", true}}));
    EXPECT_EQ(sentRequests(), QStringList());
}

TEST_F(ReceivedRequestScreenTest, AnInviterWithoutAPinShowsNoPin) {
    open();
    pendingContacts({pendingContact("7", "u:n", {{"read", true}})});
    EXPECT_EQ(property("inviteeName").toString(), "Nia");
    EXPECT_EQ(property("inviteePin").toString(), "");
}

TEST_F(ReceivedRequestScreenTest, AnInviterNamedByThePinAloneShowsItOnce) {
    open();
    pendingContacts({pendingContact("7", "u:p", {{"read", true}})});
    EXPECT_EQ(property("inviteeName").toString(), "CC03");
    EXPECT_EQ(property("inviteePin").toString(), "");
    EXPECT_FALSE(find<wm::rillwork::Label>("pinLabel")->isVisible());
}

TEST_F(ReceivedRequestScreenTest, AcceptingWithoutAQuestionSendsTheCategoryAtOnceAndCloses) {
    openLoaded();
    find<wm::rillwork::DropDown>("category")->setSelectedIndex(1);
    trigger("acceptAction");
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(sentRequests(), QStringList(R"({"contactInvitationAccept":{"categoryId":4,"id":"7"}})"));
    EXPECT_TRUE(popped());
}

TEST_F(ReceivedRequestScreenTest, AcceptingWithAQuestionClosesOnlyAfterTheAnswer) {
    openLoaded({{"securityQuestion", "Colour?"}});
    trigger("acceptAction");
    wm::rillwork::Dialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("question").toString(), "Colour?");
    EXPECT_FALSE(popped());
    EXPECT_EQ(sentRequests(), QStringList());
    dialog->findChild<SmartTextArea*>("answer")->textArea()->type(" blue ");
    click<wm::rillwork::Button>(dialog, "actionButton");
    EXPECT_EQ(sentRequests(),
              QStringList(R"({"contactInvitationAccept":{"categoryId":1,"id":"7","securityAnswer":"blue"}})"));
    EXPECT_TRUE(popped());
}

TEST_F(ReceivedRequestScreenTest, IgnoringSendsTheChosenBlockingAndCloses) {
    openLoaded();
    trigger("ignoreAction");
    wm::rillwork::Dialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("contactName").toString(), "Ann");
    dialog->findChild<wm::rillwork::CheckBox*>("blockCheckBox")->setChecked(true);
    dialog->findChild<wm::rillwork::CheckBox*>("sendDeclineCheckBox")->setChecked(false);
    click<wm::rillwork::Button>(dialog, "cancelButton");
    EXPECT_FALSE(popped());
    EXPECT_EQ(sentRequests(), QStringList());

    trigger("ignoreAction");
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<wm::rillwork::CheckBox*>("blockCheckBox")->setChecked(true);
    dialog->findChild<wm::rillwork::CheckBox*>("sendDeclineCheckBox")->setChecked(false);
    click<wm::rillwork::Button>(dialog, "actionButton");
    EXPECT_EQ(sentRequests(),
              QStringList(R"({"contactInvitationDelete":{"id":"7","ignore":true,"sendResponse":false}})"));
    EXPECT_TRUE(popped());
}

}  // namespace
}  // namespace pavui
