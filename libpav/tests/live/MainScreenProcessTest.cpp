// B's main screen, made by the router on a launch, over two phones' cores: no toast for the contacts
// B's core already lists; B scans A's own barcode from the menu, the invitation goes out, A's core
// accepts it at once and B is told that A was added; a text from A lights B's chats marker, which
// going back to the chats tab clears at B's core; settings open once while their page lives; help
// invokes the help viewer.
#include "ChatPhoneUi.h"
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ConversationManager.h"
#include "pav/OptionsManager.h"
#include "pavui/InvocationRouter.h"
#include "pavui/MainScreen.h"
#include "pavui/NavigationTab.h"
#include "pavui/ScanBarCodeSheet.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::test::ChatPhoneUi;
using pav::testing::phone::Service;

class MainScreenProcessTest : public pav::test::TwoCorePhonesTest {
protected:
    MainScreenProcessTest() {
        m_timeoutMs = 120000;
        MainScreen::forgetKnownContacts();
        wm::system::InvokeManager::reset();
    }
    ~MainScreenProcessTest() override {
        delete m_barcode.data();
        for (wm::rillwork::AbstractDialog* dialog : wm::rillwork::AbstractDialog::openSheets()) dialog->close();
        wm::rillwork::Application::instance()->setScene(nullptr);
        m_router.reset();
        delete wm::rillwork::Application::instance()->menu();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

TEST_F(MainScreenProcessTest, DISABLED_BScansAFromTheMenuIsToldOfTheNewContactAndSeesItsMarkers) {
    QString code;
    QString aUri;
    QString chat;
    orv::test::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
    pav::testing::phone::setUpPhones(script, m_server, {&m_a, &m_b});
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
                return b().contacts->contactUris()->size() == 1 && !b().contacts->contactsLoading() &&
                       toast().endsWith(" was added");
            }))
        .step(
            "B is told A's name; B goes to the contacts tab and A texts B",
            [&] {
                const QString uri = b().contacts->contactUris()->at(0);
                EXPECT_EQ(toast(), b().contacts->contact(uri).name() + " was added");
                EXPECT_FALSE(b().contacts->contact(uri).name().isEmpty());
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
            settings->trigger();
            settings->trigger();
            wm::rillwork::NavigationPane* pane = screen()->chatsTab()->navigationContext()->navigationPane();
            EXPECT_EQ(pane->count(), 1);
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

}  // namespace
}  // namespace pavui
