// The application join invitation bubbles over a scripted core's "tpaJoinInvitation" and "tpa"
// lists: their texts, the expiry, and the requests of the buttons.
#include "BubbleFixture.h"
#include "pav/PAVServices.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/InboundJoinInvitationMessage.h"
#include "pavui/bubbles/MessageListItemManager.h"
#include "pavui/bubbles/OutboundJoinInvitationMessage.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/TextControls.h"

#include <memory>

namespace pavui {
namespace {

using pav::MessageType;

const qint64 st_expiry = 1781179200;

class JoinInvitationBubblesTest : public pav::test::BubbleFixture {
protected:
    static BubbleElement invitationRow(bool incoming, const QString& id = "j1") {
        BubbleElement r = row(MessageType::TpaJoinInvitation, incoming, "Come & <b>play</b>");
        r.message.editFields().tpaJoinInvitationId = id;
        return r;
    }
    void putRecords() {
        m_core.put("tpa", {{"uri", "tpa://chess"}, {"appName", "Chess"}});
        m_core.put("tpaJoinInvitation",
                   {{"id", "j1"}, {"tpaUri", "tpa://chess"}, {"expiryTime", QString::number(st_expiry)}});
    }
    QString expires() const {
        return "Expires: " + m_services->uiServices()->timestampManager()->formatRelativeTime(st_expiry, 4);
    }
    static QString area(QObject* bubble, const char* name) {
        return child<wm::rillwork::TextArea>(bubble, name)->text();
    }
};

TEST_F(JoinInvitationBubblesTest, InboundShowsDefaultsUntilTheRecordsArrive) {
    InboundJoinInvitationMessage bubble(m_services);
    bubble.setData(invitationRow(true));
    EXPECT_EQ(text(&bubble, "expiry"), "Expires: ");
    EXPECT_EQ(area(&bubble, "message"), "I would like to invite you to launch ");
    EXPECT_EQ(text(&bubble, "name"), "Bea");
    EXPECT_EQ(area(&bubble, "outsideText"), "Come & <b>play</b>");

    putRecords();
    ASSERT_TRUE(
        m_core.waitFor([&] { return area(&bubble, "message") == "I would like to invite you to launch Chess"; }));
    EXPECT_NE(expires(), "Expires: ");
    EXPECT_EQ(text(&bubble, "expiry"), expires());
}

TEST_F(JoinInvitationBubblesTest, OutboundShowsTheTextAndTheExpiry) {
    putRecords();
    OutboundJoinInvitationMessage bubble(m_services);
    bubble.setData(invitationRow(false));
    EXPECT_EQ(area(&bubble, "message"), "Come & <b>play</b>");
    ASSERT_TRUE(m_core.waitFor([&] { return text(&bubble, "expiry") == expires(); }));
    m_core.put("tpaJoinInvitation", {{"id", "j1"}, {"tpaUri", "tpa://chess"}, {"expiryTime", "0"}});
    ASSERT_TRUE(m_core.waitFor([&] { return text(&bubble, "expiry") == "Expires: "; }));
}

TEST_F(JoinInvitationBubblesTest, AcceptAndDeclineAnswerIgnoreSendsNothing) {
    InboundJoinInvitationMessage bubble(m_services);
    bubble.setData(invitationRow(true));
    m_core.requests();
    click(&bubble, "ignoreButton");
    EXPECT_EQ(m_core.requests(), QStringList());
    click(&bubble, "acceptButton");
    bubble.setData(invitationRow(true, "j2"));
    click(&bubble, "declineButton");
    EXPECT_EQ(m_core.requests(),
              QStringList({R"({"tpaJoinAccept":{"id":"j1"}})", R"({"tpaJoinDecline":{"id":"j2"}})"}));
}

TEST_F(JoinInvitationBubblesTest, TheItemManagerMakesTheBubbleOfEachDirection) {
    MessageListItemManager manager{m_services};
    wm::rillwork::ListView list;
    const struct {
        const char* type;
        const char* className;
    } cases[] = {{"TpaJoinInvitationIncoming", "pavui::InboundJoinInvitationMessage"},
                 {"TpaJoinInvitationOutgoing", "pavui::OutboundJoinInvitationMessage"}};
    for (const auto& c : cases) {
        std::unique_ptr<wm::rillwork::VisualNode> item(manager.createItem(&list, c.type));
        ASSERT_NE(item, nullptr) << c.type;
        EXPECT_STREQ(item->metaObject()->className(), c.className);
    }
}

}  // namespace
}  // namespace pavui
