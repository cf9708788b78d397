// The services bundle: each manager made once by its first getter, the application state monitor
// from the start, teardown in reverse field order, managers that pages still hold kept alive, and the
// whole bundle over a scripted PPS daemon.
#include "iface/tests/support.h"
#include "jsonapi/tests/ScriptedDaemon.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/FileSystemManager.h"
#include "pav/GroupManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ApplicationStateMonitor.h"
#include "pavui/NetworkManager.h"
#include "pavui/TimestampManager.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/VideoChatManager.h"
#include "pavui/VkbManager.h"
#include "pavui/WMIDManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace pavui {
namespace {

// The getters of the lazily made managers, by name.
struct Getter {
    const char* name;
    std::function<const void*(UiServices&)> get;
};
const Getter st_getters[] = {
    {"fileSystemManager", [](UiServices& s) { return s.fileSystemManager().data(); }},
    {"networkManager", [](UiServices& s) { return s.networkManager().data(); }},
    {"vkbManager", [](UiServices& s) { return s.vkbManager().data(); }},
    {"timestampManager", [](UiServices& s) { return s.timestampManager().data(); }},
    {"uiStyleManager", [](UiServices& s) { return s.uiStyleManager().data(); }},
    {"uiLayoutManager", [](UiServices& s) { return s.uiLayoutManager().data(); }},
    {"videoChatManager", [](UiServices& s) { return s.videoChatManager().data(); }},
    {"wmidManager", [](UiServices& s) { return s.wmidManager().data(); }},
};

// Names of the watched objects in the order they go.
class Departures {
public:
    void watch(QObject* object, const QString& name) {
        QObject::connect(object, &QObject::destroyed, [this, name] { order << name; });
    }
    QStringList order;
};

TEST(UiServicesTest, EachGetterMakesItsManagerOnceAndTheMonitorIsThereFromTheStart) {
    for (const Getter& getter : st_getters) {
        SCOPED_TRACE(getter.name);
        QSharedPointer<UiServices> services = UiServices::create();
        EXPECT_NE(services->applicationStateMonitor(), nullptr);
        const void* first = getter.get(*services);
        EXPECT_NE(first, nullptr);
        EXPECT_EQ(getter.get(*services), first);
    }
    QSharedPointer<UiServices> services = UiServices::create();
    EXPECT_EQ(services->localeManager(), LocaleManager::instance());
}

TEST(UiServicesTest, ManagersGoInReverseFieldOrderAndOnlyWhenNoPageHoldsThem) {
    Departures departures;
    QSharedPointer<UiServices> services = UiServices::create();
    departures.watch(services->applicationStateMonitor().data(), "applicationState");
    departures.watch(services->fileSystemManager().data(), "fileSystem");
    departures.watch(services->networkManager().data(), "network");
    departures.watch(services->uiLayoutManager().data(), "layout");
    departures.watch(services->vkbManager().data(), "vkb");
    QSharedPointer<UIStyleManager> heldByAPage = services->uiStyleManager();
    departures.watch(heldByAPage.data(), "style");
    services->timestampManager();

    services.reset();
    EXPECT_EQ(departures.order, (QStringList{"layout", "vkb", "network", "fileSystem", "applicationState"}));
    heldByAPage.reset();
    EXPECT_EQ(departures.order.last(), "style");
}

TEST(UiServicesTest, AGetterNeverCalledMakesNothing) {
    Departures departures;
    QSharedPointer<UiServices> services = UiServices::create();
    departures.watch(services->vkbManager().data(), "vkb");
    departures.watch(services->applicationStateMonitor().data(), "applicationState");
    services.reset();
    EXPECT_EQ(departures.order, (QStringList{"vkb", "applicationState"}));
}

TEST(AllServicesTest, TheBundleHoldsBothHalvesAndReleasesTheUiHalfFirst) {
    pav::test::TemporaryHome home;
    pav::test::ScriptedDaemon daemon;
    Departures departures;
    QSharedPointer<AllServices> services = AllServices::create();
    ASSERT_NE(services->pavServices(), nullptr);
    ASSERT_NE(services->uiServices(), nullptr);
    EXPECT_EQ(services->pavServices(), services->pavServices());
    // The shorthand is the registry's own manager.
    EXPECT_EQ(services->groupManager(), services->pavServices()->groupManager());
    departures.watch(services->pavServices().data(), "pav");
    departures.watch(services->uiServices()->applicationStateMonitor().data(), "ui");
    services.reset();
    EXPECT_EQ(departures.order, (QStringList{"ui", "pav"}));
}

}  // namespace
}  // namespace pavui
