// The ignore list manager against real cores: A invites B, B deletes the invitation ignoring A, and
// B's UI sees A's URI arrive on the list (exactly, not in other letter case); with every view of the
// list released B takes A off, and the list taken again shows the core's list without A.
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "UiPipe.h"
#include "iface/ObservableMonitor.h"
#include "pav/IgnoreManager.h"
#include "pav/JsonWriter.h"
#include "pav/ListApiMultiplexer.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav {
namespace {

using pav::testing::phone::request;
using pav::testing::phone::Service;
using test::afterUiEvents;
using test::UiPipe;

using IgnoreListProcessTest = test::TwoCorePhonesTest;

TEST_F(IgnoreListProcessTest, AnIgnoredInviterIsListedUntilTakenOff) {
    std::unique_ptr<UiPipe> pipe;
    std::unique_ptr<IgnoreManager> manager;
    QSharedPointer<iface::ObservableMonitor> monitor;
    // Per run of the monitor: whether the list was loading and whether A was ignored.
    QList<bool> loading;
    QList<bool> ignored;
    QString inviter;
    QString invitation;
    IgnoreManager::List::Handle list;
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
    pav::testing::phone::setUpPhones(script, m_server, {&m_a, &m_b});
    script
        .step(
            "A invites B",
            [&] {
                ASSERT_TRUE(m_a.request(request("contactInvitation", {{"pin", m_b.pin()}, {"greeting", "Hello Bea"}})));
            },
            [&] { return m_b.saw("\"greeting\":\"Hello Bea\""); })
        .step(
            "B's UI watches whether A is ignored",
            [&] {
                pav::testing::phone::UiClient& client = m_b.ui(Service::Core);
                invitation = QString::fromStdString(client.capture(R"re("id":"([0-9]+)","userUri")re"));
                inviter = QString::fromStdString(client.capture(R"re("userUri":"([^"]+)","greeting":"Hello Bea")re"));
                ASSERT_FALSE(invitation.isEmpty());
                ASSERT_FALSE(inviter.isEmpty());
                m_b.useZeld();
                pipe = std::make_unique<UiPipe>();
                manager = std::make_unique<IgnoreManager>(
                    QSharedPointer<ListApiMultiplexer>(new ListApiMultiplexer(pipe->shared())));
                monitor = iface::ObservableMonitor::createShared(
                    [&] {
                        loading << manager->isLoading();
                        ignored << manager->isIgnored(inviter);
                    },
                    "ignored", true);
            },
            afterUiEvents([&] { return !loading.isEmpty() && !loading.last(); }))
        .step(
            "false while loading and in the empty list; B deletes the invitation ignoring A",
            [&] {
                EXPECT_TRUE(loading.first());
                EXPECT_EQ(ignored, QList<bool>({false, false}));
                EXPECT_EQ(manager->ignoredUsers()->size(), 0);
                QSharedPointer<JsonWriter> remove(new JsonWriter(QStringLiteral("contactInvitationDelete")));
                remove->addAttribute(QStringLiteral("id"), invitation);
                remove->addAttribute(QStringLiteral("ignore"), true);
                remove->addAttribute(QStringLiteral("sendResponse"), true);
                pipe->shared()->requests().send(remove);
            },
            afterUiEvents([&] { return ignored.last(); }))
        .step(
            "A's URI is on the list, not in other letter case; every view released, B takes A off",
            [&] {
                EXPECT_TRUE(manager->isIgnored(inviter));
                EXPECT_FALSE(manager->isIgnored(inviter.toUpper()));
                EXPECT_EQ(manager->ignoredUsers()->size(), 1);
                monitor.reset();
                manager->unignore(inviter);
                EXPECT_TRUE(manager->isIgnored(inviter)) << "until the core answers";
            },
            [&] { return m_b.logged("\"requestListRemove\" type=\"ignore\""); })
        .step(
            "the list taken again follows the core", [&] { list = manager->ignoredUsers(); },
            afterUiEvents([&] { return !list->isLoading() && list->indexOfKey(inviter) < 0; }))
        .step("A is off the list", [&] {
            EXPECT_EQ(list->size(), 0);
            EXPECT_FALSE(manager->isIgnored(inviter));
            // The UI's log tells of the requests and names no ignored user.
            EXPECT_TRUE(m_log.has("requestListRemove"));
            EXPECT_EQ(m_log.lines.filter(inviter), QStringList());
        });
    ASSERT_EQ(run(script), "");
    list.reset();
    monitor.reset();
    EXPECT_EQ(m_a.stop(), 0);
    EXPECT_EQ(m_b.stop(), 0);
    EXPECT_EQ(m_b.query("select count(*) from Users where IsIgnored = 1"), "0\n");
}

}  // namespace
}  // namespace pav
