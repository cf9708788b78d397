// A registered application's profile box in the profile area, over a real messaging core: the box
// list's row shows the application's name and the entries as text; expanding the box marks the
// newest entry read; the box's tap and an entry's "Open App" reach the core.
#include "CoreLog.h"
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"
#include "pav/SocialPlatformManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/profile/ProfileBoxListItem.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ListView.h"
#include "testing/Process.h"
#include "testing/ScriptedService.h"
#include "testing/phone/AppScenes.h"
#include "testing/phone/Story.h"
#include "testing/phone/TestApp.h"
#include "testing/server/Canned.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

namespace pavui {
namespace {

namespace canned = pav::testing::server::canned;
using pav::test::afterUiEvents;
using pav::testing::phone::TestApp;

const int st_gid = 2302;

// The phone's zeld leaves the dialog service to the test, which never answers.
struct WithoutDialogs {
    pav::testing::WithoutStandIns without{"dialog"};
};

class ProfileBoxesProcessTest : private WithoutDialogs, public pav::test::CorePhoneTest {
protected:
    ProfileBoxesProcessTest() {
        canned::platformRegistration(m_server.peer(), [](const std::string&) {
            canned::PlatformAnswer answer;
            answer.pcid = 9102;
            answer.appInstId = 4;
            answer.expirationDate = 1893456000500;
            return answer;
        });
    }

    wm::rillwork::CustomControl* boxRow() { return qobject_cast<wm::rillwork::CustomControl*>(m_list->rowAt({0})); }
    // The entries' texts as the row shows them.
    QStringList entries() {
        QStringList out;
        auto* row = boxRow();
        auto* list = row ? row->findChild<wm::rillwork::Container*>("profileBoxItemsList") : nullptr;
        for (int i = 0; list && i < list->count(); ++i) out << list->at(i)->property("profileBoxText").toString();
        return out;
    }
    int logged(const std::string& request) { return pav::test::requestsLogged(m_phone.log(), request); }

    pav::test::AssetDir m_assets{"libpav/assets"};
    // The UI keeps its options below HOME.
    pav::test::TemporaryHome m_home;
    std::unique_ptr<pav::testing::ScriptedService> m_dialogs;
    std::unique_ptr<TestApp> m_app;
    QSharedPointer<AllServices> m_services;
    pav::SocialPlatformManager::ProfileBoxes::Handle m_boxes;
    pav::SocialPlatformManager::ProfileBoxItems::Handle m_items;
    std::unique_ptr<wm::rillwork::ListView> m_list;
};

TEST_F(ProfileBoxesProcessTest, TheBoxShowsItsEntriesAndTellsTheCoreWhatTheUserDid) {
    if (geteuid() != 0) GTEST_SKIP() << "the test application takes its group id as root";
    TestApp::install(m_phone, st_gid, "boxes.app", "Boxes");
    m_dialogs = std::make_unique<pav::testing::ScriptedService>(m_loop, "/pps/services/dialog/system-control");
    pav::testing::Script script;
    startCore(script);
    pav::testing::phone::setUpPhones(script, m_server, {&m_phone});
    pav::testing::phone::registerTestApp(script, m_phone, st_gid, "11111111-2222-3333-4444-555555555556", m_app);
    // Entries of one millisecond have no order between them: the second comes a millisecond later.
    pav::testing::phone::addBoxEntries(script, m_app, {{"Level one", ""}});
    script.step("a millisecond on", [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
    pav::testing::phone::addBoxEntries(script, m_app, {{"<b>x</b> & more", ""}});
    script
        .step(
            "the profile area's box list binds the box",
            [this] {
                m_phone.useZeld();
                m_services = AllServices::create();
                const QSharedPointer<pav::SocialPlatformManager> social =
                    m_services->pavServices()->socialPlatformManager();
                m_boxes = social->profileBoxes();
                m_items = social->allProfileBoxItems();
                m_list = std::make_unique<wm::rillwork::ListView>();
                m_list->setDataModel(new pav::DataModelAdapter<pav::ProfileBox>(
                    iface::ObservableList<pav::ProfileBox>(m_boxes.data()), m_list.get()));
                auto* provider =
                    new ProfileBoxListItemManager(m_services, nullptr, SpActivityContext(new ActivityContext), nullptr);
                provider->setParent(m_list.get());
                m_list->setListItemProvider(provider);
            },
            // The own box opens its application once the profile says whose it is.
            afterUiEvents([this] {
                return !m_boxes->isLoading() && !m_items->isLoading() && entries().size() == 2 &&
                       m_services->pavServices()->globalsManager()->isMe(m_boxes->at(0).userUri()) ==
                           pav::GlobalsManager::Me;
            }))
        .step(
            "the row names the application and shows the entries as text, newest first; it is expanded",
            [this] {
                EXPECT_EQ(boxRow()->root()->property("appName").toString(), "Boxes");
                const QStringList shown = entries();
                EXPECT_TRUE(shown.contains("&lt;b&gt;x&lt;/b&gt; &amp; more")) << shown.join('|').toStdString();
                EXPECT_TRUE(shown.contains("Level one"));
                EXPECT_TRUE(boxRow()->root()->property("profileBoxRead").toBool()) << "the newest is unread";
                boxRow()->findChild<wm::rillwork::ImageToggleButton*>("expandCollapseButton")->click();
            },
            afterUiEvents([this] { return logged("profileBoxItemsRead") >= 1; }))
        .step(
            "the box is tapped",
            [this] {
                boxRow()
                    ->findChild<wm::rillwork::Container*>("profileBox")
                    ->findChild<wm::rillwork::TapHandler*>()
                    ->tap();
            },
            afterUiEvents([this] { return logged("profileBoxClicked") == 1; }))
        .step(
            "an entry's Open App is used",
            [this] {
                auto* list = boxRow()->findChild<wm::rillwork::Container*>("profileBoxItemsList");
                list->at(0)->findChild<wm::rillwork::ActionItem*>("openAppFromBoxItem")->trigger();
            },
            afterUiEvents([this] { return logged("profileBoxItemClicked") == 1; }))
        .step("the read requests named only the newest entry", [this] {
            EXPECT_EQ(logged("profileBoxItemsRead"), 1);
            EXPECT_NE(m_phone.log().find(R"({"itemId":"pavpim://profile/item/2","read":true})"), std::string::npos);
            EXPECT_EQ(m_phone.log().find(R"({"itemId":"pavpim://profile/item/1","read":true})"), std::string::npos);
        });
    const std::string stuck = run(script);
    m_list.reset();
    m_items.reset();
    m_boxes.reset();
    m_services.reset();
    m_app.reset();
    EXPECT_EQ(stuck, "");
}

}  // namespace
}  // namespace pavui
