// Contact invitations between two phones' UIs over real cores: A invites B by PIN, B's received and
// A's sent views follow the core; B deletes it ignoring A, who lands on B's ignore list; B invites A
// and A accepts with a category while B's views are released; B's list taken again shows the
// acceptance.
#include "CapturePipe.h"
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "iface/ObservableMonitor.h"
#include "pav/GlobalsManager.h"
#include "pav/IgnoreManager.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/RequestManager.h"
#include "pav/StatusManager.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav {
namespace {

using pav::testing::phone::CorePhone;
using pav::testing::phone::Service;
using test::afterUiEvents;
using Views = RequestManager::PendingContacts;

// One phone's UI: its pipe, invitation, ignore list and globals managers, the received and sent
// views, and the "hasNewInvite" flag as a monitor saw it.
struct Ui {
    explicit Ui(CorePhone& phone) {
        phone.useZeld();
        pipe.reset(new test::CapturePipe);
        const QSharedPointer<ListApiMultiplexer> lists(new ListApiMultiplexer(pipe));
        invitations = std::make_unique<RequestManager>(lists);
        ignored = std::make_unique<IgnoreManager>(lists);
        received = invitations->pendingContacts(RequestManager::Received);
        sent = invitations->pendingContacts(RequestManager::Sent);
        ignoreList = ignored->ignoredUsers();
        globals = std::make_unique<GlobalsManager>(lists, QSharedPointer<StatusManager>(new StatusManager(lists)));
        monitor = iface::ObservableMonitor::createShared([this] { newInvite = globals->hasNewInvite(); }, "flag", true);
    }
    bool loaded() { return !invitations->isLoading() && !ignored->isLoading(); }

    QSharedPointer<test::CapturePipe> pipe;
    std::unique_ptr<RequestManager> invitations;
    std::unique_ptr<IgnoreManager> ignored;
    Views received;
    Views sent;
    IgnoreManager::List::Handle ignoreList;
    std::unique_ptr<GlobalsManager> globals;
    QSharedPointer<iface::ObservableMonitor> monitor;
    bool newInvite = false;
};

using InvitationsProcessTest = test::TwoCorePhonesTest;

TEST_F(InvitationsProcessTest, InvitationsGoBetweenTwoPhonesUis) {
    std::unique_ptr<Ui> a;
    std::unique_ptr<Ui> b;
    QString inviter;
    Views again;
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
    pav::testing::phone::setUpPhones(script, m_server, {&m_a, &m_b});
    script
        .step(
            "each phone's UI holds its invitation views",
            [&] {
                a = std::make_unique<Ui>(m_a);
                b = std::make_unique<Ui>(m_b);
            },
            afterUiEvents([&] { return a->loaded() && b->loaded(); }))
        .step(
            "A invites B by the PIN in upper case",
            [&] {
                EXPECT_EQ(a->received->size() + a->sent->size() + b->received->size() + b->sent->size(), 0);
                a->invitations->sendContactInvitation(
                    InvitationProperties(0, QString::fromStdString(m_b.pin()).toUpper(), "Hello Bea", -1));
            },
            afterUiEvents([&] { return a->sent->size() == 1 && b->received->size() == 1; }))
        .step(
            "the PIN went lower-cased in the URI; B deletes it, ignoring A",
            [&] {
                const QString pin = QString::fromStdString(m_b.pin());
                const QStringList sent = a->pipe->named("contactInvitation");
                ASSERT_EQ(sent.size(), 1);
                EXPECT_TRUE(sent.first().contains(R"("userUri":"pavpim://pin/)" + pin.toLower() + '"'));
                EXPECT_TRUE(sent.first().contains(R"("pin":")" + pin.toUpper() + '"'));
                const PendingContact invitation = b->received->at(0);
                EXPECT_EQ(invitation.greeting(), "Hello Bea");
                EXPECT_TRUE(invitation.incoming());
                EXPECT_FALSE(a->sent->at(0).incoming());
                EXPECT_EQ(b->invitations->pendingContact(invitation.id()), invitation);
                inviter = invitation.userUri();
                b->invitations->deleteInvitation({invitation.id(), true, true});
            },
            afterUiEvents([&] { return b->received->size() == 0 && b->ignored->isIgnored(inviter); }))
        .step(
            "A is on B's ignore list; B takes A off and invites A",
            [&] {
                b->ignored->unignore(inviter);
                b->invitations->sendContactInvitation(
                    InvitationProperties(0, QString::fromStdString(m_a.pin()), "Hi Ann", -1));
            },
            afterUiEvents([&] {
                return !b->ignored->isIgnored(inviter) && b->sent->size() == 1 && a->received->size() == 1 &&
                       a->newInvite;
            }))
        .step(
            "A's UI clears the new-invitation flag, which the core turns off", [&] { a->globals->clearHasNewInvite(); },
            afterUiEvents([&] { return !a->newInvite; }))
        .step(
            "cleared: nothing more is sent to clear it; every view of B's list released, A accepts with a category",
            [&] {
                b->received = Views();
                b->sent = Views();
                a->globals->clearHasNewInvite();
                EXPECT_EQ(a->pipe->sent.filter(R"({"name":"hasNewInvite","value":false})").size(), 1);
                a->invitations->acceptInvitation({a->received->at(0).id(), 1, QString()});
                EXPECT_EQ(a->pipe->named("contactInvitationAccept"),
                          QStringList({R"({"contactInvitationAccept":{"id":")" +
                                       a->received->at(0).id().section('/', -1) + R"(","categoryId":1}})"}));
            },
            afterUiEvents([&] { return a->received->size() == 0; }))
        .step(
            "B's list taken again shows its invitation to A accepted (or gone), as B's core holds it",
            [&] { again = b->invitations->pendingContacts(RequestManager::All); }, afterUiEvents([&] {
                if (b->invitations->isLoading()) return false;
                for (int i = 0, n = again->size(); i < n; ++i)
                    if (again->at(i).status() != PendingContactStatus::Accepted) return false;
                return true;
            }))
        .step("nothing else is listed", [&] {
            EXPECT_LE(again->size(), 1);
            EXPECT_TRUE(m_b.logged("\"contactInvitationDelete\""));
        });
    ASSERT_EQ(run(script), "");
    again = Views();
    for (Ui* ui : {a.get(), b.get()}) ui->monitor.reset();
    a.reset();
    b.reset();
    EXPECT_EQ(m_a.stop(), 0);
    EXPECT_EQ(m_b.stop(), 0);
}

}  // namespace
}  // namespace pav
