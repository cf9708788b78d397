// The sent group invitation screen on a scripted core and groups service: the invitee by PIN (named
// once the PIN's owner is known), by e-mail address or by any other URI; the group name and the
// declined flag read once; the delete dialog's removal, toast and pop.
#include "InvitationScreensSupport.h"

#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/invitations/ViewSentGroupInvitationActivity.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/ImageView.h"
#include "testing/Pictures.h"

namespace pavui {
namespace {

class ViewSentGroupInvitationActivityTest : public test::InvitationScreenTest {
protected:
    void SetUp() override {
        InvitationScreenTest::SetUp();
        users({user("u:a", "Ann", "2a3b4c5d")});
        hold(m_services->pavServices()->groupManager()->groups());
        deliverToGroups(R"({"listAll":{"type":"group"}})");
        deliverToGroups(
            R"({"listChunk":{"type":"group","last":true,"elements":[{"uri":"tuqpim://group/1","name":"Hikers <b>"}]}})");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_services->pavServices()->groupManager()->group("tuqpim://group/1").name() == "Hikers <b>"; },
            5000));
    }
    void open(const QString& invitee, const QString& groupUri = "tuqpim://group/1", bool declined = false) {
        pav::SentPendingGroupInvitation invitation(groupUri, "sg3", invitee, 1700000000, "Come along");
        invitation.editFields().invitationRejectedByInvitee = declined;
        show(new ViewSentGroupInvitationActivity(PageContext{m_navigation, m_context, m_services}, invitation));
    }
    QString relative(qint64 seconds) const {
        return m_services->uiServices()->timestampManager()->formatRelativeTime(seconds, 2);
    }
};

TEST_F(ViewSentGroupInvitationActivityTest, APinInviteeIsNamedOnceItsOwnerIsKnown) {
    open("pavpim://user/pin/2a3b4c5d");
    EXPECT_EQ(property("groupName").toString(), "Hikers <b>");
    EXPECT_FALSE(property("declined").toBool());
    EXPECT_EQ(property("dateSent").toString(), relative(1700000000));
    EXPECT_EQ(property("contactName").toString(), "2a3b4c5d");
    answerPins({{"2a3b4c5d", "u:a"}});
    EXPECT_EQ(property("contactName").toString(), "Ann");
    changeUser(user("u:a", "Anna", "2a3b4c5d"));
    EXPECT_EQ(property("contactName").toString(), "Anna");
}

TEST_F(ViewSentGroupInvitationActivityTest, AKnownInviteeShowsTheirPicture) {
    QJsonObject ann = user("u:a", "Ann", "2a3b4c5d");
    ann["avatarHash"] = "h1";
    changeUser(ann);
    open("pavpim://user/pin/2a3b4c5d");
    auto* avatar = find<wm::rillwork::ImageView>("avatar");
    ASSERT_NE(avatar, nullptr);
    answerPins({{"2a3b4c5d", "u:a"}});
    EXPECT_EQ(property("contactName").toString(), "Ann");
    ASSERT_TRUE(answerPictureStream("requestAvatar", "userUri", "u:a"));
    // The default avatar shows until the picture arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return avatar->image().width() == 12; }, 5000));
}

TEST_F(ViewSentGroupInvitationActivityTest, OtherInviteesAndGroupsAreShownAsTheyAre) {
    const struct {
        const char* invitee;
        const char* group;
        bool declined;
        const char* name;
        const char* groupName;
    } cases[] = {
        {"tuqpim://user/email/bo@example.com", "tuqpim://group/1", true, "bo@example.com", "Hikers <b>"},
        {"tuqpim://user/id/x", "tuqpim://group/1", false, "tuqpim://user/id/x", "Hikers <b>"},
        {"tuqpim://user/email/bo@example.com", "tuqpim://group/9", false, "bo@example.com", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invitee);
        open(c.invitee, c.group, c.declined);
        EXPECT_EQ(property("contactName").toString(), c.name);
        EXPECT_EQ(property("groupName").toString(), c.groupName);
        EXPECT_EQ(property("declined").toBool(), c.declined);
        auto* avatar = find<wm::rillwork::ImageView>("avatar");
        ASSERT_NE(avatar, nullptr);
        EXPECT_TRUE(avatar->image().isNull());
        m_navigation->performPop(m_shown);
        ASSERT_TRUE(popped());
    }
    EXPECT_EQ(sentGroupRequests(), QStringList());
}

TEST_F(ViewSentGroupInvitationActivityTest, DeletingAsksThenRemovesToastsAndCloses) {
    open("tuqpim://user/email/bo@example.com");
    groupRequests();
    find<wm::rillwork::ActionItem>("deleteAction")->trigger();
    wm::rillwork::Dialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    click<wm::rillwork::Button>(dialog, "cancelButton");
    EXPECT_FALSE(popped());
    EXPECT_EQ(sentGroupRequests(), QStringList());
    EXPECT_EQ(toast(), "");

    find<wm::rillwork::ActionItem>("deleteAction")->trigger();
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    click<wm::rillwork::Button>(dialog, "actionButton");
    EXPECT_EQ(sentGroupRequests(), QStringList(R"({"groupInvitationSentRemove":{"invitationId":"sg3"}})"));
    EXPECT_EQ(toast(), "Invitation deleted");
    EXPECT_TRUE(popped());
}

}  // namespace
}  // namespace pavui
