// The re-invite and application join invitation bubbles against a messaging core played by the test
// on a real zeld: their buttons reach the core as its JSON requests, in order, with the sender's
// first PIN and the invitation's id at the time of the click.
#include "QtSteps.h"
#include "ScriptedCoreProcessTest.h"
#include "pav/ContactManager.h"
#include "pav/Message.h"
#include "pav/MessageType.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/ContactReInviteMessage.h"
#include "pavui/bubbles/InboundJoinInvitationMessage.h"
#include "platform/rillwork/Buttons.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

namespace pavui {
namespace {

using pav::test::afterUiEvents;

const char* const st_sender = "pavpim://user/id/b";

class ReInviteAndJoinBubblesProcessTest : public pav::test::ScriptedCoreProcessTest {
protected:
    static QJsonObject body(const pav::testing::ScriptedService::Received& received, QString* kind) {
        const QJsonObject frame = QJsonDocument::fromJson(QByteArray::fromStdString(received.dat)).object();
        *kind = frame.keys().value(0);
        return frame.value(*kind).toObject();
    }
    // The requests other than list requests, as the core received them.
    QStringList requests() const {
        QStringList texts;
        for (const auto& received : m_service->m_received) {
            QString kind;
            body(received, &kind);
            if (!kind.startsWith("requestList") && !kind.startsWith("requestAll") && !kind.startsWith("requestSparse"))
                texts << QString::fromStdString(received.dat);
        }
        return texts;
    }
    // The cookie of the UI's request for its contacts, once it asked.
    QString userLookupCookie() const {
        for (const auto& received : m_service->m_received) {
            QString kind;
            const QJsonObject b = body(received, &kind);
            if (kind == "requestAllContacts") return b.value("cookie").toString();
        }
        return QString();
    }
    static BubbleElement row(pav::MessageType::Type type) {
        pav::Message message = pav::Message::create("12", true, pav::MessageStatus::Sent, st_sender, type, 1781092800);
        message.editFields().conv = "pavpim://conversation/c1";
        BubbleElement r;
        r.message = message;
        r.senderName = "Bea";
        r.conversationUri = "pavpim://conversation/c1";
        return r;
    }
    template <class Bubble>
    static void click(Bubble& bubble, const char* name) {
        auto* button = bubble.template findChild<wm::rillwork::Button*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
};

TEST_F(ReInviteAndJoinBubblesProcessTest, ReInviteRemovesThenInvitesTheFirstPinAndDeleteOnlyRemoves) {
    std::unique_ptr<ContactReInviteMessage> bubble;
    pav::testing::Script script;
    script
        .step(
            "the UI asks for its contacts",
            [&] {
                m_services = AllServices::create();
                bubble = std::make_unique<ContactReInviteMessage>(m_services);
                bubble->setData(row(pav::MessageType::ContactReInvite));
                m_services->pavServices()->contactManager()->contact(st_sender);
            },
            afterUiEvents([&] { return connected() && !userLookupCookie().isEmpty(); }))
        .step(
            "the core lists the sender with two PINs",
            [&] {
                say(QString(R"({"listElements":{"type":"user","cookie":"%1"}})").arg(userLookupCookie()));
                say(QString(R"({"listChunk":{"type":"user","last":true,"elements":[{"uri":"%1","displayName":"Bea",)"
                            R"("pins":["2a3b4c5d","99999999"]}]}})")
                        .arg(st_sender));
            },
            afterUiEvents(
                [&] { return m_services->pavServices()->contactManager()->contact(st_sender).pin() == "2a3b4c5d"; }))
        .step(
            "re-invite, then delete",
            [&] {
                click(*bubble, "reinvite");
                click(*bubble, "deleteContact");
            },
            afterUiEvents([&] { return requests().size() >= 3; }));
    ASSERT_EQ(script.run(m_loop, 60000), "") << m_log.lines.join('\n').toStdString();
    EXPECT_EQ(requests(),
              QStringList({QString(R"({"contactRemove":{"uri":"%1"}})").arg(st_sender),
                           R"({"contactInvitation":{"userUri":"pavpim://pin/2a3b4c5d","greeting":"I'd like to invite )"
                           R"(you to chat over Wintermoss Vazozizur.","pin":"2a3b4c5d"}})",
                           QString(R"({"contactRemove":{"uri":"%1"}})").arg(st_sender)}));
    bubble.reset();
}

TEST_F(ReInviteAndJoinBubblesProcessTest, JoinAcceptAndDeclineCarryTheIdAtTheClickIgnoreSendsNothing) {
    std::unique_ptr<InboundJoinInvitationMessage> bubble;
    const auto invitation = [](const char* id) {
        BubbleElement r = row(pav::MessageType::TpaJoinInvitation);
        r.message.editFields().tpaJoinInvitationId = id;
        return r;
    };
    pav::testing::Script script;
    script
        .step(
            "the bubble of invitation j1",
            [&] {
                m_services = AllServices::create();
                bubble = std::make_unique<InboundJoinInvitationMessage>(m_services);
                bubble->setData(invitation("j1"));
            },
            afterUiEvents([&] { return connected(); }))
        .step(
            "ignore, accept, then decline the reused bubble's j2",
            [&] {
                click(*bubble, "ignoreButton");
                click(*bubble, "acceptButton");
                bubble->setData(invitation("j2"));
                click(*bubble, "declineButton");
            },
            afterUiEvents([&] { return requests().size() >= 2; }));
    ASSERT_EQ(script.run(m_loop, 60000), "") << m_log.lines.join('\n').toStdString();
    EXPECT_EQ(requests(), QStringList({R"({"tpaJoinAccept":{"id":"j1"}})", R"({"tpaJoinDecline":{"id":"j2"}})"}));
    bubble.reset();
}

}  // namespace
}  // namespace pavui
