// B's main screen, made by the router on a launch, over two phones' cores: no toast for the contacts
// B's core already lists; B scans A's own barcode from the menu, the invitation goes out, A's core
// accepts it at once and B is told that A was added; a text from A lights B's chats marker, which
// going back to the chats tab clears at B's core; settings open once while their page lives; help
// invokes the help viewer.
#include "ChatPhoneUi.h"
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ConversationManager.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/OptionsManager.h"
#include "pavui/AllServices.h"
#include "pavui/NavigationTab.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/app/InvocationRouter.h"
#include "pavui/app/MainScreen.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"
#include "testing/phone/GroupScenes.h"

#include <QtCore/QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::test::ChatPhoneUi;
using pav::testing::phone::Service;

// Closes what the screen opened and lets the router and its screen go.
void endScreen(std::unique_ptr<InvocationRouter>& router) {
    for (wm::rillwork::AbstractDialog* dialog : wm::rillwork::AbstractDialog::openSheets()) dialog->close();
    wm::rillwork::Application::instance()->setScene(nullptr);
    router.reset();
    delete wm::rillwork::Application::instance()->menu();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class MainScreenProcessTest : public pav::test::TwoCorePhonesTest {
protected:
    MainScreenProcessTest() {
        m_timeoutMs = 120000;
        MainScreen::forgetKnownContacts();
        wm::system::InvokeManager::reset();
    }
    ~MainScreenProcessTest() override {
        delete m_barcode.data();
        endScreen(m_router);
        m_uis.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pav::testing::phone::stopPhones({&m_a, &m_b});
        wm::system::InvokeManager::reset();
        MainScreen::forgetKnownContacts();
    }
    MainScreen* screen() const { return m_router->mainScreen(); }
    QString toast() const {
        wm::system::SystemToast* shown = m_router->activityContext()->currentToast();
        return shown ? shown->body() : QString();
    }
    ChatPhoneUi& a() { return *m_uis[0]; }
    ChatPhoneUi& b() { return *m_uis[1]; }

    pav::test::TemporaryHome m_home;
    const pav::test::AssetDir m_assets{"libpav/assets"};
    std::vector<std::unique_ptr<ChatPhoneUi>> m_uis;
    std::unique_ptr<InvocationRouter> m_router;
    QPointer<ScanBarCodeSheet> m_barcode;
};

TEST_F(MainScreenProcessTest, BScansAFromTheMenuIsToldOfTheNewContactAndSeesItsMarkers) {
    QString code;
    QString aUri;
    QString chat;
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
    pav::testing::phone::setUpPhonesWithIdentities(script, m_server, {&m_a, &m_b});
    script
        .step(
            "B is launched: the router shows the main screen once B's data has come",
            [&] {
                m_uis.push_back(std::make_unique<ChatPhoneUi>(m_a));
                m_uis.push_back(std::make_unique<ChatPhoneUi>(m_b));
                b().services->pavServices()->optionsManager()->setValue("setupAndRestoreComplete", true);
                m_router = std::make_unique<InvocationRouter>(wm::rillwork::Application::instance());
                ASSERT_TRUE(m_router->start(b().services));
                ASSERT_NE(screen(), nullptr);
                EXPECT_EQ(wm::rillwork::Application::instance()->scene(), screen());
            },
            afterUiEvents([&] { return a().loaded() && b().loaded(); }))
        .step(
            "no toast for what B's core listed; A shows the own barcode",
            [&] {
                EXPECT_EQ(toast(), "");
                m_barcode = new ScanBarCodeSheet(a().services, true, nullptr);
                m_barcode->root()->findChild<wm::rillwork::Button*>("btnToggleMode")->click();
                aUri = a().globals->profile().uri();
            },
            afterUiEvents([&] {
                code = m_barcode->root()->findChild<wm::rillwork::multimedia::QrCodeView*>("qrcode")->data();
                // A's core knows the code's hash once it was told the barcode is on screen.
                return code.size() == 28 && m_a.log().find("\"barcodeScreenState\"") != std::string::npos;
            }))
        .step(
            "B scans it from the main screen's menu: the invitation goes out",
            [&] {
                screen()->scanItem()->trigger();
                ScanBarCodeSheet* scanner = screen()->scanSheet();
                ASSERT_NE(scanner, nullptr);
                scanner->root()->findChild<wm::rillwork::multimedia::BarcodeDetector*>("scanner")->detect(code);
                EXPECT_EQ(toast(), "Invitation sent");
            },
            afterUiEvents([&] {
                // A lists B only once B's core has told A's that it took the acceptance.
                return b().contacts->contactUris()->size() == 1 && !b().contacts->contactsLoading() &&
                       a().contacts->contactUris()->size() == 1 && toast().endsWith(" was added");
            }))
        .step(
            "B is told of A by the name B's list gives A, its PIN; B goes to the contacts tab and A texts B",
            [&] {
                EXPECT_EQ(toast().toLower(), QString::fromStdString(m_a.pin()).toLower() + " was added");
                screen()->selectTab("contacts");
                EXPECT_FALSE(screen()->chatsTab()->newContentAvailable());
                chat = a().conversations->conversationWithContact(a().contacts->contactUris()->at(0)).conversationUri();
            },
            afterUiEvents([&] { return !a().conversations->isPendingConversation(chat); }))
        .step(
            "A's text lights B's chats marker", [&] { a().conversations->sendTextMessage({chat}, "hi B", false); },
            afterUiEvents([&] { return screen()->chatsTab()->newContentAvailable() && b().globals->hasNewMessage(); }))
        .step(
            "back on the chats tab, the marker goes and B's core clears its flag",
            [&] { screen()->selectTab("chats"); }, afterUiEvents([&] {
                return !screen()->chatsTab()->newContentAvailable() && !b().globals->hasNewMessage();
            }))
        .step("settings open once while their page lives; help invokes the help viewer", [&] {
            wm::rillwork::SettingsActionItem* settings = screen()->settingsItem();
            wm::rillwork::NavigationPane* pane = screen()->chatsTab()->navigationContext()->navigationPane();
            const int below = pane->count();
            settings->trigger();
            settings->trigger();
            EXPECT_EQ(pane->count(), below + 1);
            EXPECT_FALSE(settings->isEnabled());
            delete pane->top();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(settings->isEnabled());
            screen()->helpItem()->trigger();
            const QList<wm::system::InvokeRequest> sent = wm::system::InvokeManager::invocations();
            ASSERT_FALSE(sent.isEmpty());
            EXPECT_EQ(sent.last().target(), "sys.help");
            EXPECT_EQ(sent.last().uri(), QUrl("help://sys.pav"));
        });
    ASSERT_EQ(run(script), "") << toast().toStdString();
}

// B's main screen over two whole phones (core and groups service each) that are contacts already:
// Alice, listed before the screen came, gives no toast; B scans Alice's group code from the menu,
// the groups service answers the screen's own cookie and B is told it joins, then that it was
// added to the group; Carol, added to B's list on the server later, gives one toast of her own.
class MainScreenGroupsProcessTest : public pav::test::GroupPhonesTest {
protected:
    MainScreenGroupsProcessTest() : GroupPhonesTest("0a0e3b51", "0b0e3b52", 531) {
        m_server.add(m_carol, 553);
        MainScreen::forgetKnownContacts();
        wm::system::InvokeManager::reset();
    }
    ~MainScreenGroupsProcessTest() override {
        endScreen(m_router);
        m_services.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pav::testing::phone::stopPhones(m_phones);
        wm::system::InvokeManager::reset();
        MainScreen::forgetKnownContacts();
    }
    MainScreen* screen() const { return m_router->mainScreen(); }
    QString toast() const {
        wm::system::SystemToast* shown = m_router->activityContext()->currentToast();
        return shown ? shown->body() : QString();
    }
    // How often the text was toasted in this test: the recent toasts are the process's, the oldest
    // dropped as new ones come.
    int toasted(const QString& text) const {
        const QStringList now = wm::system::SystemToast::recentBodies();
        for (int dropped = 0; dropped <= m_toastsBefore.size(); ++dropped) {
            const QStringList kept = m_toastsBefore.mid(dropped);
            if (now.mid(0, kept.size()) == kept) return now.mid(kept.size()).count(text);
        }
        return now.count(text);
    }
    bool loaded() const {
        const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
        return pav->tuqPipe()->connected()->get() && !pav->contactManager()->contactsLoading() &&
               pav->contactManager()->contactUris()->size() == 1 && !pav->globalsManager()->profile().uri().isEmpty() &&
               !m_services->groupManager()->groupGlobalsManager()->selfUri().isEmpty();
    }

    pav::test::TemporaryHome m_home;
    const pav::test::AssetDir m_assets{"libpav/assets"};
    pav::testing::phone::Phone m_carol{options("0c0e3b53", "Carol")};
    QSharedPointer<AllServices> m_services;
    std::unique_ptr<InvocationRouter> m_router;
    // The group code answers B's group manager passed on: cookie and status.
    QStringList m_answers;
    const QStringList m_toastsBefore = wm::system::SystemToast::recentBodies();
};

TEST_F(MainScreenGroupsProcessTest, BJoinsAlicesGroupByItsCodeAndIsToldOfItAndOfCarol) {
    using pav::testing::phone::groupsUi;
    std::string group;
    std::string code;
    QString cookie;
    pav::testing::Script script;
    pav::testing::phone::wholePhones(script, m_server, m_phones);
    pav::testing::phone::createGroup(script, a, "Team", "c1");
    script
        .step(
            "B is launched over its services: Alice is listed already",
            [&] {
                b.useZeld();
                m_services = AllServices::create();
                // Both pipes now, while B's zeld is the one in use.
                m_services->pavServices()->pavPipe();
                m_services->pavServices()->tuqPipe();
                m_services->pavServices()->optionsManager()->setValue("setupAndRestoreComplete", true);
                m_router = std::make_unique<InvocationRouter>(wm::rillwork::Application::instance());
                ASSERT_TRUE(m_router->start(m_services));
                ASSERT_NE(screen(), nullptr);
                QObject::connect(
                    m_services->groupManager().data(), &pav::GroupManager::qrCodeResponded,
                    [&](const QString& answered, const QString& status) { m_answers << answered + " " + status; });
            },
            afterUiEvents([&] { return loaded(); }))
        .step(
            "no toast for Alice; Alice shows the group's code",
            [&] {
                EXPECT_EQ(toast(), "");
                EXPECT_EQ(toasted("Alice was added"), 0);
                group = groupsUi(a).capture(R"re("listAdd":\{"type":"group".*"uri":"(tuqpim://group/\d+)")re");
                ASSERT_FALSE(group.empty());
                groupsUi(a).request(pav::testing::phone::request("groupQRCodeGet", {{"groupUri", group}}));
            },
            [&] {
                code = groupsUi(a).capture(R"re("GroupQRCode":\{[^}]*"qrcode":"(tuq:[^"]+)")re");
                return !code.empty();
            })
        .step(
            "B scans it from the menu: the answer to the screen's cookie says B joins",
            [&] {
                screen()->scanItem()->trigger();
                ASSERT_NE(screen()->scanSheet(), nullptr);
                screen()->scanSheet()->root()->findChild<wm::rillwork::multimedia::BarcodeDetector*>("scanner")->detect(
                    QString::fromStdString(code));
                cookie = screen()->scanCookie();
                EXPECT_FALSE(cookie.isEmpty());
            },
            afterUiEvents([&] { return !m_answers.isEmpty() && toast() == "Joining Group"; }))
        .step(
            "B's join reaches Alice: B lists the group and is told it was added",
            [&] {
                // The groups service answered the cookie the screen sent.
                EXPECT_EQ(m_answers, QStringList{cookie + " AttemptingToJoin"});
                EXPECT_EQ(toasted("Joining Group"), 1);
            },
            afterUiEvents([&] {
                return m_services->groupManager()->hasGroup(QString::fromStdString(group)) &&
                       toasted("Added to Team") == 1;
            }))
        .step(
            "the server adds Carol to B's list", [&] { ASSERT_TRUE(m_server.addContact(b, m_carol, "Carol")); },
            afterUiEvents([&] {
                return m_services->pavServices()->contactManager()->contactUris()->size() == 2 &&
                       toast() == "Carol was added";
            }))
        .step("one toast each", [&] {
            EXPECT_EQ(toasted("Carol was added"), 1);
            EXPECT_EQ(toasted("Alice was added"), 0);
            EXPECT_EQ(toasted("Added to Team"), 1);
        });
    const std::string stuck = script.run(m_loop, 150000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck
                      << "\" toasts: " << wm::system::SystemToast::recentBodies().join(" | ").toStdString() << "\n"
                      <<
            [&] {
                const QString uri = QString::fromStdString(group);
                if (!m_services || uri.isEmpty()) return std::string();
                const auto members = m_services->groupManager()->groupContactManager()->groupMembers(uri);
                QStringList uris;
                for (int i = 0; i < members->size(); ++i) uris << members->at(i).uri();
                return "B lists the group: " + std::to_string(m_services->groupManager()->hasGroup(uri)) +
                       "; its members: " + uris.join(' ').toStdString() + "; B is " +
                       m_services->groupManager()->groupGlobalsManager()->selfUri().toStdString() + "\n";
            }() << pav::testing::phone::logTails(m_phones)
                      << m_log.lines.join('\n').toStdString();
}

}  // namespace
}  // namespace pavui
