// The one-line summary of a message over every type, direction and status: its text, and whether
// it takes the state icon or keeps the caller's; transfers are looked up in the transfer lists.
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/FileTransferManager.h"
#include "pav/Message.h"
#include "pavui/MessageTexts.h"
#include "pavui/messageStateIcon.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pav::MessageStatus;
using pav::MessageType;

const QUrl st_callersIcon("asset:///callers.png");

class MessageSummaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pipe.deliver(R"({"listAll":{"type":"fileTransfer"}})");
        m_pipe.deliver(R"({"listChunk":{"type":"fileTransfer","elements":[)"
                       R"({"id":"f1","incoming":false,"status":"Progressing","contentType":"audio/amr"},)"
                       R"({"id":"f2","incoming":true,"status":"Done","contentType":"text/x-vcard"}],"last":true}})");
        m_pipe.deliver(R"({"listAll":{"type":"picture"}})");
        m_pipe.deliver(R"({"listChunk":{"type":"picture","elements":[)"
                       R"({"id":"p1","incoming":true,"status":"Idle","success":true}],"last":true}})");
    }

    static pav::Message message(MessageType::Type type, bool incoming, MessageStatus::Type status,
                                const QString& payload) {
        pav::Message m = pav::Message::create("9", incoming, status, "pavpim://user/pin/2a", type, 1);
        m.editFields().payload = payload;
        return m;
    }

    pav::test::ListPipe m_pipe;
    pav::FileTransferManager m_manager{m_pipe.lists};
    const QExplicitlySharedDataPointer<iface::ObservableListImpl<pav::FileTransfer>> m_files =
        m_manager.fileTransfers();
    const QExplicitlySharedDataPointer<iface::ObservableListImpl<pav::PictureTransfer>> m_pictures =
        m_manager.pictureTransfers();
};

TEST_F(MessageSummaryTest, EveryTypeGivesItsTextAndTakesOrKeepsTheIcon) {
    struct Case {
        MessageType::Type type;
        bool incoming;
        MessageStatus::Type status;
        const char* payload;
        const char* text;
        bool stateIcon;
    };
    const Case cases[] = {
        {MessageType::Text, true, MessageStatus::Read, "<b>hi</b> &amp;", "<b>hi</b> &amp;", true},
        {MessageType::Text, false, MessageStatus::Failed, "hello", "hello", true},
        {MessageType::Broadcast, false, MessageStatus::Sent, "to all", "to all", true},
        {MessageType::TpaJoinInvitation, true, MessageStatus::Delivered, "join us", "join us", true},
        {MessageType::Ping, true, MessageStatus::Delivered, "", "PING!!!", true},
        {MessageType::Ping, false, MessageStatus::Sending, "", "PING!!!", true},
        {MessageType::FileTransfer, false, MessageStatus::Sent, "f1", "Sending voice note", true},
        {MessageType::FileTransfer, true, MessageStatus::Read, "f2", "Contact card received", true},
        {MessageType::FileTransfer, true, MessageStatus::Read, "gone", "", true},
        {MessageType::PictureTransfer, true, MessageStatus::Delivered, "p1", "Picture received", true},
        {MessageType::HighQualityPictureReq, true, MessageStatus::Delivered, "p1", "Picture received", true},
        {MessageType::ConfIncomingInviteReq, true, MessageStatus::Delivered, "r", "Request pending", false},
        {MessageType::ConfOutgoingInviteReq, false, MessageStatus::Sent, "", "Request sent", false},
        {MessageType::ConfOutgoingInviteReqDenied, false, MessageStatus::Sent, "", "Request denied", false},
        {MessageType::Location, true, MessageStatus::Read, "l", "Location Received", true},
        {MessageType::Location, false, MessageStatus::Pending, "l", "Location Sent", true},
        {MessageType::ContactReInvite, true, MessageStatus::Read, "",
         "<i>Ann</i> does not have you as a contact. Do you want to re-invite <i>Ann</i>?", false},
        {MessageType::ChannelInvitation, true, MessageStatus::Read, "", "Channel invitation received", true},
        {MessageType::ChannelInvitation, false, MessageStatus::Sent, "", "Channel invitation sent", true},
        {MessageType::System, true, MessageStatus::Read, "system says", "", true},
        {MessageType::ConfUserJoined, true, MessageStatus::Read, "x", "", true},
        {MessageType::Group, true, MessageStatus::Read, "x", "", true},
        {MessageType::Unknown, true, MessageStatus::NotSupported, "x", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " incoming " << c.incoming);
        QString text = "before";
        QUrl icon = st_callersIcon;
        const pav::Message m = message(c.type, c.incoming, c.status, c.payload);
        MessageTexts::messageSummary(text, icon, &m_manager, m, "<i>Ann</i>");
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(icon, c.stateIcon ? messageStateIcon(m, true) : st_callersIcon);
    }
}

TEST_F(MessageSummaryTest, PingTextIsTheCopyTextOfAPing) {
    EXPECT_EQ(MessageTexts::pingText(), "PING!!!");
    EXPECT_EQ(MessageTexts::typingText(), "is writing a message...");
}

}  // namespace
}  // namespace pavui
