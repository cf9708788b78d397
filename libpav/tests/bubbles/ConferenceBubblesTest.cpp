// The conference event bubbles over a scripted core: their texts from the row, the conversation
// and the conference invitation, the answers to an invite request, and escaping of names.
#include "BubbleFixture.h"
#include "pavui/bubbles/ConfIncomingInviteReqMessage.h"
#include "pavui/bubbles/ConfInvitedMessage.h"
#include "pavui/bubbles/ConfOutgoingInviteReqDeniedMessage.h"
#include "pavui/bubbles/ConfOutgoingInviteReqMessage.h"
#include "pavui/bubbles/ConfUserJoinedMessage.h"
#include "pavui/bubbles/ConfUserLeftMessage.h"
#include "pavui/bubbles/ConfWeJoinedMessage.h"
#include "pavui/bubbles/MessageListItemManager.h"
#include "platform/rillwork/ListView.h"

#include <memory>

namespace pavui {
namespace {

using pav::MessageType;

const char* const st_me = "pavpim://user/id/0";
const char* const st_owner = "pavpim://user/id/o";

class ConferenceBubblesTest : public pav::test::BubbleFixture {
protected:
    void SetUp() override {
        BubbleFixture::SetUp();
        putContact("pavpim://user/id/a", "Ann");
        putContact("pavpim://user/id/b", "Bob");
        putContact("pavpim://user/id/z", "Zoe");
        putContact("pavpim://user/id/d", "Adam");
        putContact(st_owner, "Olga");
        m_core.put("global", {{"name", "profile"}, {"value", QJsonObject{{"uri", st_me}, {"displayName", "Me"}}}});
    }
    void putConference(const QString& owner, const QStringList& initial) {
        m_core.put("conversation", {{"conversationUri", "c1"},
                                    {"isConference", true},
                                    {"ownerUri", owner},
                                    {"initialParticipants", QJsonArray::fromStringList(initial)}});
    }
    void putInvitation(const QString& status, const QString& invitor = "pavpim://user/id/a") {
        m_core.put("conferenceInvitation", {{"id", "7"},
                                            {"conferenceUri", "c1"},
                                            {"invitor", invitor},
                                            {"invitee", "pavpim://user/id/b"},
                                            {"status", status}});
    }
    // Serves the core until the bubble's text is the expected one.
    bool shows(QObject* bubble, const QString& expected) {
        return m_core.waitFor([&] { return property(bubble, "inviteMessageValue") == expected; });
    }
};

TEST_F(ConferenceBubblesTest, AnInviteRequestIsAnsweredAndFollowsItsStatus) {
    putInvitation("Pending");
    ConfIncomingInviteReqMessage bubble(m_services);
    bubble.setData(row(MessageType::ConfIncomingInviteReq, true, "7"));
    EXPECT_EQ(property(&bubble, "invitationStatus"), "") << "no record yet";
    ASSERT_TRUE(shows(&bubble, "<html><b>Ann</b> would like to invite <b>Bob</b> to the chat</html>"))
        << property(&bubble, "inviteMessageValue").toStdString();
    EXPECT_EQ(property(&bubble, "invitationStatus"), "Pending");
    EXPECT_FALSE(property(&bubble, "timeValue").isEmpty());

    click(&bubble, "denyBtn");
    click(&bubble, "allowBtn");
    EXPECT_EQ(m_core.requests(),
              QStringList({R"({"conferenceInvitationResponse":{"requestId":7,"response":"Deny"}})",
                           R"({"conferenceInvitationResponse":{"requestId":7,"response":"Accept"}})"}));

    putInvitation("Accepted");
    ASSERT_TRUE(shows(&bubble, "<html>You added <b>Bob</b></html>"));
    EXPECT_EQ(property(&bubble, "invitationStatus"), "Accepted");
    putInvitation("Denied");
    ASSERT_TRUE(shows(&bubble, "<html>You denied <b>Ann</b>'s request to invite <b>Bob</b> to the chat</html>"));
}

TEST_F(ConferenceBubblesTest, NamesAreEscapedInEveryText) {
    putContact("pavpim://user/id/x", "<b>Al & Co</b>");
    putInvitation("Pending", "pavpim://user/id/x");
    putConference(st_owner, {"pavpim://user/id/x", "pavpim://user/id/z"});
    const QString al = "&lt;b&gt;Al &amp; Co&lt;/b&gt;";

    ConfIncomingInviteReqMessage request(m_services);
    request.setData(row(MessageType::ConfIncomingInviteReq, true, "7"));
    EXPECT_TRUE(shows(&request, "<html><b>" + al + "</b> would like to invite <b>Bob</b> to the chat</html>"));

    ConfWeJoinedMessage joined(m_services);
    joined.setData(row(MessageType::ConfWeJoined, true, ""));
    EXPECT_TRUE(shows(&joined, "<html><b>" + al + ",Zoe</b> are already in the chat</html>"))
        << property(&joined, "inviteMessageValue").toStdString();

    ConfUserLeftMessage left(m_services);
    left.setData(row(MessageType::ConfUserLeft, true, "", "<i>Eve&</i>"));
    EXPECT_EQ(property(&left, "inviteMessageValue"), "<html><b>&lt;i&gt;Eve&amp;&lt;/i&gt;</b> left the chat</html>");
}

TEST_F(ConferenceBubblesTest, WeJoinedNamesTheInitialParticipantsSorted) {
    struct Case {
        QStringList initial;
        QString text;
    } const cases[] = {
        {{"pavpim://user/id/z", "pavpim://user/id/d"}, "<html><b>Adam,Zoe</b> are already in the chat</html>"},
        {{"pavpim://user/id/z"}, "<html><b>Zoe</b> is already in the chat</html>"},
        {{}, "<html>You joined the chat</html>"},
    };
    ConfWeJoinedMessage bubble(m_services);
    bubble.setData(row(MessageType::ConfWeJoined, true, ""));
    for (const Case& c : cases) {
        putConference(st_owner, c.initial);
        EXPECT_TRUE(shows(&bubble, c.text)) << property(&bubble, "inviteMessageValue").toStdString();
        EXPECT_FALSE(property(&bubble, "timeValue").isEmpty());
    }
}

TEST_F(ConferenceBubblesTest, TextsOfTheOtherEventsBySenderAndOwner) {
    ConfUserJoinedMessage userJoined(m_services);
    userJoined.setData(row(MessageType::ConfUserJoined, true, ""));
    EXPECT_EQ(property(&userJoined, "inviteMessageValue"), "<html><b>Bea</b> joined the chat</html>");
    ConfUserLeftMessage userLeft(m_services);
    userLeft.setData(row(MessageType::ConfUserLeft, true, ""));
    EXPECT_EQ(property(&userLeft, "inviteMessageValue"), "<html><b>Bea</b> left the chat</html>");

    putConference(st_owner, {"pavpim://user/id/z"});
    ConfOutgoingInviteReqMessage sent(m_services);
    sent.setData(row(MessageType::ConfOutgoingInviteReq, false, ""));
    EXPECT_TRUE(shows(&sent, "<html>Your request to invite <b>Bea</b> has been sent to <b>Olga</b></html>"));

    ConfInvitedMessage invited(m_services);
    invited.setData(row(MessageType::ConfInvited, true, ""));
    EXPECT_TRUE(shows(&invited, "<html>You invited <b>Bea</b> to the chat</html>")) << "the owner was not there";
    putConference(st_owner, {"pavpim://user/id/z", st_owner});
    EXPECT_TRUE(shows(&invited, "<html><b>Olga</b> accepted your request to invite <b>Bea</b></html>"));
    putConference(st_me, {"pavpim://user/id/z", st_me});
    EXPECT_TRUE(shows(&invited, "<html>You invited <b>Bea</b> to the chat</html>")) << "the user owns it";
}

TEST_F(ConferenceBubblesTest, DeniedIsDrawnOnlyBySetData) {
    putConference(st_owner, {st_owner});
    ConfInvitedMessage invited(m_services);  // shows when the owner's name and the profile are there
    invited.setData(row(MessageType::ConfInvited, true, ""));
    ASSERT_TRUE(shows(&invited, "<html><b>Olga</b> accepted your request to invite <b>Bea</b></html>"));

    ConfOutgoingInviteReqDeniedMessage denied(m_services);
    denied.setData(row(MessageType::ConfOutgoingInviteReqDenied, true, ""));
    const QString byOwner = "<html><b>Olga</b> denied your request to invite <b>Bea</b></html>";
    EXPECT_EQ(property(&denied, "inviteMessageValue"), byOwner);
    EXPECT_FALSE(property(&denied, "timeValue").isEmpty());

    putConference(st_me, {st_me});
    ASSERT_TRUE(shows(&invited, "<html>You invited <b>Bea</b> to the chat</html>"));
    EXPECT_EQ(property(&denied, "inviteMessageValue"), byOwner) << "not redrawn";
    // Only request messages carry an invitation id: the user's variant names nobody.
    denied.setData(row(MessageType::ConfOutgoingInviteReqDenied, true, ""));
    EXPECT_EQ(property(&denied, "inviteMessageValue"),
              "<html>You denied <b></b>'s request to invite <b>Bea</b></html>");
}

TEST_F(ConferenceBubblesTest, TheItemManagerMakesEachBubbleForBothDirections) {
    MessageListItemManager manager{m_services};
    wm::rillwork::ListView list;
    const struct {
        const char* key;
        const char* className;
    } cases[] = {
        {"ConfIncomingInviteReq", "pavui::ConfIncomingInviteReqMessage"},
        {"ConfOutgoingInviteReq", "pavui::ConfOutgoingInviteReqMessage"},
        {"ConfOutgoingInviteReqDenied", "pavui::ConfOutgoingInviteReqDeniedMessage"},
        {"ConfWeJoined", "pavui::ConfWeJoinedMessage"},
        {"ConfInvited", "pavui::ConfInvitedMessage"},
        {"ConfUserJoined", "pavui::ConfUserJoinedMessage"},
        {"ConfUserLeft", "pavui::ConfUserLeftMessage"},
    };
    for (const auto& c : cases)
        for (const char* direction : {"Incoming", "Outgoing"}) {
            const QString type = QString(c.key) + direction;
            std::unique_ptr<wm::rillwork::VisualNode> item(manager.createItem(&list, type));
            ASSERT_NE(item, nullptr) << type.toStdString();
            EXPECT_STREQ(item->metaObject()->className(), c.className);
            ASSERT_NE(qobject_cast<wm::rillwork::CustomControl*>(item.get())->root(), nullptr) << c.key;
        }
    // The denied bubble is drawn through the manager too.
    std::unique_ptr<wm::rillwork::VisualNode> denied(manager.createItem(&list, "ConfOutgoingInviteReqDeniedIncoming"));
    manager.updateItem(&list, denied.get(), "ConfOutgoingInviteReqDeniedIncoming", {},
                       QVariant::fromValue(row(MessageType::ConfOutgoingInviteReqDenied, true, "")));
    EXPECT_FALSE(property(denied.get(), "timeValue").isEmpty());
}

}  // namespace
}  // namespace pavui
