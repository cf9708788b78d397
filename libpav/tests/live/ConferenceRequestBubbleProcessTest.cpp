// The bubble of a request to invite someone to a conference, against a messaging core played by the
// test on a real zeld: the bubble follows the request's record, deny and allow reach the core as its
// JSON answers to the request, and a later change of the record redraws the same bubble.
#include "QtSteps.h"
#include "ScriptedCoreProcessTest.h"
#include "pav/Message.h"
#include "pav/MessageType.h"
#include "pavui/AllServices.h"
#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/ConfIncomingInviteReqMessage.h"
#include "platform/rillwork/Buttons.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pav::test::afterUiEvents;

class ConferenceRequestBubbleProcessTest : public pav::test::ScriptedCoreProcessTest {
protected:
    // The core's conference invitation answers, as the core received them.
    QStringList responses() const {
        QStringList texts;
        for (const auto& received : m_service->m_received)
            if (received.dat.find("\"conferenceInvitationResponse\"") != std::string::npos)
                texts << QString::fromStdString(received.msg + " " + received.dat);
        return texts;
    }
    bool asked(const std::string& piece) const {
        for (const auto& received : m_service->m_received)
            if (received.dat.find(piece) != std::string::npos) return true;
        return false;
    }
    static QString invitation(const char* status) {
        return QString(R"({"id":"7","conferenceUri":"pavpim://conversation/c1","invitor":"pavpim://user/id/1",)"
                       R"("invitee":"pavpim://user/id/2","status":"%1"})")
            .arg(status);
    }
    static QString property(ConfIncomingInviteReqMessage* bubble, const char* name) {
        return bubble && bubble->root() ? bubble->root()->property(name).toString() : QString();
    }
    static BubbleElement row() {
        pav::Message message = pav::Message::create("12", true, pav::MessageStatus::Sent, "pavpim://user/id/1",
                                                    pav::MessageType::ConfIncomingInviteReq, 1781092800);
        message.editFields().conv = "pavpim://conversation/c1";
        message.editFields().payload = "7";
        BubbleElement r;
        r.message = message;
        r.senderName = "Bea";
        r.conversationUri = "pavpim://conversation/c1";
        return r;
    }
    static void click(ConfIncomingInviteReqMessage& bubble, const char* name) {
        auto* button = bubble.findChild<wm::rillwork::Button*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
};

TEST_F(ConferenceRequestBubbleProcessTest, DenyAndAllowReachTheCore) {
    std::unique_ptr<ConfIncomingInviteReqMessage> bubble;
    pav::testing::Script script;
    script
        .step(
            "the UI's services ask the core for the requests",
            [&] {
                m_services = AllServices::create();
                bubble = std::make_unique<ConfIncomingInviteReqMessage>(m_services);
                bubble->setData(row());
            },
            afterUiEvents(
                [&] { return connected() && asked(R"({"requestListAll":{"type":"conferenceInvitation"}})"); }))
        .step(
            "the core lists the request, pending",
            [&] {
                EXPECT_EQ(property(bubble.get(), "invitationStatus"), "") << "no record yet";
                say(R"({"listAll":{"type":"conferenceInvitation"}})");
                say(R"({"listChunk":{"type":"conferenceInvitation","last":true,"elements":[)" + invitation("Pending") +
                    "]}}");
            },
            afterUiEvents([&] { return property(bubble.get(), "invitationStatus") == "Pending"; }))
        .step(
            "deny, then allow",
            [&] {
                EXPECT_TRUE(property(bubble.get(), "inviteMessageValue").contains("would like to invite"));
                click(*bubble, "denyBtn");
                click(*bubble, "allowBtn");
            },
            afterUiEvents([&] { return responses().size() >= 2; }))
        .step(
            "the core accepted the request",
            [&] {
                say(R"({"listChange":{"type":"conferenceInvitation","elements":[)" + invitation("Accepted") + "]}}");
            },
            afterUiEvents([&] { return property(bubble.get(), "invitationStatus") == "Accepted"; }));
    ASSERT_EQ(script.run(m_loop, 60000), "") << m_log.lines.join('\n').toStdString();
    EXPECT_EQ(responses(),
              QStringList({R"(pav {"conferenceInvitationResponse":{"requestId":7,"response":"Deny"}})",
                           R"(pav {"conferenceInvitationResponse":{"requestId":7,"response":"Accept"}})"}));
    EXPECT_TRUE(property(bubble.get(), "inviteMessageValue").startsWith("<html>You added <b>"))
        << property(bubble.get(), "inviteMessageValue").toStdString();
    bubble.reset();
}

}  // namespace
}  // namespace pavui
