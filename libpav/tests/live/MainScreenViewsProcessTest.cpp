// The main screen over a phone's registry and its messaging core, seeded with a contact's two unread
// updates and two received invitations: the overflow counts come only once the sidebar opened, and
// marking the older update read at the core takes one off the updates count. With the groups service
// too, each group the user makes gets its own added-to-group observer, which ends without a notice.
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pav/RecentUpdateManager.h"
#include "pav/RequestManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/NavigationTab.h"
#include "pavui/app/MainScreen.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/system/SystemToast.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;

class MainScreenViewsProcessTest : public pav::test::CorePhoneTest {
protected:
    ~MainScreenViewsProcessTest() override {
        m_screen.reset();
        if (auto* application = wm::rillwork::Application::instance()) delete application->menu();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_services.reset();
        m_context.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pav::testing::phone::stopPhones({&m_phone});
    }
    MainScreen::TabFactory bare(const char* name) {
        return [this, name](SpActivityContext context) {
            auto* tab = new NavigationTab(m_services, context);
            tab->setObjectName(name);
            return tab;
        };
    }
    std::string seedSql() const {
        using pav::test::insertRow;
        std::string sql =
            insertRow(m_phone, "Users", "UserId, RegIdIdent, ClientVersion, DisplayName", "100, 5001, 517, 'Ann'") +
            "insert into UserPins (UserId, Pin) values (100, '2a3b4c01');\n" +
            insertRow(m_phone, "Contacts", "ContactId, UserId, CategoryId, BlockRecentUpdates", "150, 100, 1, 0");
        for (const char* row :
             {"899, 150, 1, 'Older', 'Old', 1, 1700000300", "900, 150, 1, 'Old', 'New', 0, 1700000400",
              "901, 150, 1, 'New', 'Newer', 0, 1700000500"})
            sql += insertRow(m_phone, "RecentUpdates",
                             "RecentUpdateId, ContactId, Type, OldData, NewData, IsRead, Timestamp", row);
        for (const char* row :
             {"1000, '2a3b4c02', 7, 1, 0, 'Hi', 1700000700, 0", "1001, '2a3b4c03', 8, 1, 0, 'Hello', 1700000800, 1"})
            sql += insertRow(m_phone, "Invitations",
                             "InvitationId, Pin, Cookie, Direction, Status, Greeting, Timestamp, IsRead", row);
        return sql;
    }
    void openScreen() {
        m_phone.useZeld();
        m_services = AllServices::create();
        m_context.reset(new ActivityContext);
        m_screen = std::make_unique<MainScreen>(m_services, m_context, bare("chats"), bare("contacts"), bare("groups"),
                                                bare("recentUpdates"), bare("invitations"), bare("channel"));
    }
    int monitors() const {
        return m_screen->findChildren<iface::ObservableMonitor*>(QString(), Qt::FindDirectChildrenOnly).size();
    }

    pav::test::TemporaryHome m_home;
    QSharedPointer<AllServices> m_services;
    SpActivityContext m_context;
    std::unique_ptr<MainScreen> m_screen;
};

TEST_F(MainScreenViewsProcessTest, TheSidebarCountsUnreadInvitesAndAnUpdateMarkedReadDropsTheCountByOne) {
    int built = 0;
    pav::RequestManager::PendingContacts invitations;
    pav::testing::Script script;
    startCore(script);
    script.step("the core stops and its database gets a contact, updates and invitations", [this] {
        EXPECT_EQ(m_phone.stop(), 0);
        const std::string sql = seedSql();
        EXPECT_EQ(m_phone.query(sql), "") << sql;
    });
    startCore(script);
    script
        .step(
            "the registry opens and the main screen is built before the sidebar ever showed",
            [&] {
                openScreen();
                m_services->pavServices()->globalsManager()->profile();
                // Held so that the invitations are there before the sidebar shows.
                invitations = m_services->pavServices()->requestManager()->pendingContacts(pav::RequestManager::All);
            },
            afterUiEvents([&] {
                const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
                return !pav->recentUpdateManager()->isLoading() && invitations->size() == 2 &&
                       !pav->globalsManager()->profile().uri().isEmpty() && m_screen->newUpdates()->size() == 2;
            }))
        .step(
            "no counts yet, however the invitations came; the sidebar opens",
            [&] {
                EXPECT_TRUE(m_screen->updatesTab()->newContentAvailable());
                EXPECT_EQ(m_screen->invitationsTab()->description(), "");
                EXPECT_EQ(m_screen->invitationsTab()->unreadContentCount(), 0);
                EXPECT_EQ(m_screen->updatesTab()->description(), "");
                built = monitors();
                m_screen->setSidebarState(wm::rillwork::SidebarState::VisibleCompact);
                EXPECT_EQ(monitors(), built + 5);
            },
            afterUiEvents([this] {
                return m_screen->updatesTab()->description() == "2 New Updates" &&
                       m_screen->invitationsTab()->description() == "1 New Invites";
            }))
        .step(
            "the older update is marked read at the core",
            [this] {
                EXPECT_EQ(m_screen->updatesTab()->unreadContentCount(), 2);
                EXPECT_EQ(m_screen->invitationsTab()->unreadContentCount(), 1);
                m_services->pavServices()->recentUpdateManager()->markRecentUpdatesRead("900");
            },
            afterUiEvents([this] { return m_screen->updatesTab()->description() == "1 New Updates"; }))
        .step("one new update is left and counted", [&] {
            EXPECT_EQ(m_screen->updatesTab()->unreadContentCount(), 1);
            ASSERT_EQ(m_screen->newUpdates()->size(), 1);
            EXPECT_EQ(m_screen->newUpdates()->at(0).id(), "901");
            EXPECT_EQ(monitors(), built + 5);
        });
    ASSERT_EQ(run(script), "");
}

class MainScreenGroupObserversProcessTest : public MainScreenViewsProcessTest {
protected:
    MainScreenGroupObserversProcessTest() {
        m_phone.addConfig(pav::testing::phone::Service::Groups, pav::testing::phone::quickGroupRetries);
    }
    int observers() const {
        return m_screen->findChildren<iface::RunUntilTrue*>(QString(), Qt::FindDirectChildrenOnly).size();
    }
    QString toast() const {
        wm::system::SystemToast* shown = m_context->currentToast();
        return shown ? shown->body() : QString();
    }
};

TEST_F(MainScreenGroupObserversProcessTest, EachGroupTheUserMakesGetsItsOwnObserverWhichEnds) {
    using pav::testing::phone::Service;
    pav::GroupManager::GroupList::Handle groups;
    // The newest observer at each report; whether it differed from the one of the report before.
    QList<QPointer<iface::RunUntilTrue>> made;
    bool distinct = true;
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_phone}, {Service::Core, Service::Groups});
    pav::testing::phone::setUpPhones(script, m_server, {&m_phone});
    script
        .step(
            "the registry opens with the main screen; the groups are listed",
            [&] {
                openScreen();
                groups = m_services->groupManager()->groups();
                // Connected after the screen: its observer exists when this runs.
                QObject::connect(
                    m_services->groupManager().data(), &pav::GroupManager::groupAdded, m_screen.get(), [&] {
                        const auto all =
                            m_screen->findChildren<iface::RunUntilTrue*>(QString(), Qt::FindDirectChildrenOnly);
                        ASSERT_FALSE(all.isEmpty());
                        if (!made.isEmpty()) distinct &= made.last() != all.last();
                        made << all.last();
                    });
            },
            afterUiEvents([&] {
                return !groups->isLoading() && !m_services->groupManager()->groupGlobalsManager()->selfUri().isEmpty();
            }))
        .step(
            "the user makes two groups",
            [&] {
                EXPECT_EQ(observers(), 0);
                for (const char* name : {"Hikers", "Rowers"})
                    m_services->groupManager()->createGroup("", "", true, "General", "", name,
                                                            QString("cookie-") + name);
            },
            afterUiEvents(
                [&] { return groups->size() == 2 && made.size() == 2 && !made[0] && !made[1] && observers() == 0; }))
        .step("each report made its own observer and each ended without a notice", [&] {
            EXPECT_TRUE(distinct);
            EXPECT_EQ(toast(), "");
        });
    ASSERT_EQ(run(script), "");
    groups.reset();
}

}  // namespace
}  // namespace pavui
