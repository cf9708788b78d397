// The keyboard, network and window-state monitors without a daemon: keyboard events posted by the
// platform, a status object that cannot be opened, and the application's window hooks with their
// analytics events.
#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "pavui/ApplicationStateMonitor.h"
#include "pavui/NetworkManager.h"
#include "pavui/VkbManager.h"
#include "platform/ccl/CclRecorder.h"
#include "platform/rillwork/Application.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using wm::AbstractNfxEventHandler;

TEST(VkbManagerTest, KeyboardEventsBecomeSignals) {
    VkbManager manager;
    EXPECT_FALSE(manager.isVisible());
    QStringList seen;
    QObject::connect(&manager, &VkbManager::onkeyboardShow, [&] { seen << "show"; });
    QObject::connect(&manager, &VkbManager::onkeyboardHide, [&] { seen << "hide"; });
    QObject::connect(&manager, &VkbManager::onkeyboardHeightChanged, [&](int h) { seen << QString::number(h); });
    const int domain = virtualkeyboard_get_domain();
    struct Step {
        int domain;
        int code;
        int height;
        const char* signal;  // nullptr: none
        bool visible;
    } const steps[] = {
        {domain, VIRTUALKEYBOARD_EVENT_VISIBLE, 0, "show", true},
        {domain, VIRTUALKEYBOARD_EVENT_INFO, 412, "412", true},
        // Only the low 16 bits name the event.
        {domain, 0x50000 | VIRTUALKEYBOARD_EVENT_HIDDEN, 0, "hide", false},
        {domain, 9, 0, nullptr, false},
        {clock_get_domain(), VIRTUALKEYBOARD_EVENT_VISIBLE, 0, nullptr, false},
    };
    for (const Step& step : steps) {
        seen.clear();
        AbstractNfxEventHandler::postEvent(step.domain, step.code, step.height);
        EXPECT_EQ(seen, step.signal ? QStringList{step.signal} : QStringList()) << step.code;
        EXPECT_EQ(manager.isVisible(), step.visible) << step.code;
    }
    EXPECT_EQ(manager.keyboardHeight(), 412);
}

TEST(VkbManagerTest, TheHeightIsAskedOnceBeforeAnyReport) {
    {
        VkbManager first;
        AbstractNfxEventHandler::postEvent(virtualkeyboard_get_domain(), VIRTUALKEYBOARD_EVENT_INFO, 300);
    }
    // The platform remembers the last height; a new manager asks for it.
    VkbManager manager;
    EXPECT_EQ(manager.keyboardHeight(), 300);
    AbstractNfxEventHandler::postEvent(virtualkeyboard_get_domain(), VIRTUALKEYBOARD_EVENT_VISIBLE);
    EXPECT_EQ(manager.keyboardHeight(), 300);
}

TEST(VkbManagerTest, NoEventsAfterTheManagerWent) {
    { VkbManager manager; }
    // Events stopped: the platform drops them instead of calling a dead handler.
    AbstractNfxEventHandler::postEvent(virtualkeyboard_get_domain(), VIRTUALKEYBOARD_EVENT_VISIBLE);
    int pixels = 0;
    EXPECT_EQ(virtualkeyboard_get_height(&pixels), NFX_FAILURE);
}

TEST(NetworkManagerTest, AnObjectThatCannotBeOpenedLeavesTheNetworkAvailable) {
    iface::testing::LogCapture log;
    NetworkManager manager;
    EXPECT_TRUE(manager.isNetworkAvailable());
    EXPECT_EQ(log.count("Failed to open network pps service"), 1);
}

class ApplicationStateMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { zel::ccl::Recorder::reset(); }
    void TearDown() override { zel::ccl::Recorder::reset(); }
    wm::rillwork::Application* app() { return wm::rillwork::Application::instance(); }
};

TEST_F(ApplicationStateMonitorTest, WindowHooksDriveTheFiveFlags) {
    ApplicationStateMonitor monitor;
    using Hook = void (wm::rillwork::Application::*)();
    struct Step {
        Hook hook;
        const char* logged;
        // visible, thumbnailed, fullscreen, asleep, aboutToQuit
        QList<bool> flags;
    } const steps[] = {
        {&wm::rillwork::Application::emitFullscreen, "onFullscreen", {true, false, true, false, false}},
        {&wm::rillwork::Application::emitThumbnail, "onThumbnail", {true, true, false, false, false}},
        // Invisible leaves the thumbnail flag as it was.
        {&wm::rillwork::Application::emitInvisible, "onInvisible", {false, true, false, false, false}},
        {&wm::rillwork::Application::emitSwipeDown, nullptr, {false, true, false, false, false}},
        {&wm::rillwork::Application::emitAsleep, "onAsleep", {false, true, false, true, false}},
        {&wm::rillwork::Application::emitAwake, "onAwake", {false, true, false, false, false}},
        {&wm::rillwork::Application::emitFullscreen, "onFullscreen", {true, false, true, false, false}},
        // Quitting leaves the fullscreen flag as it was.
        {&wm::rillwork::Application::emitAboutToQuit, "onAboutToQuit", {false, false, true, false, true}},
    };
    for (const Step& step : steps) {
        iface::testing::LogCapture log;
        (app()->*step.hook)();
        const QList<bool> flags = {monitor.isVisible(), monitor.isThumbnailed(), monitor.isFullscreen(),
                                   monitor.isAsleep(), monitor.isAboutToQuit()};
        SCOPED_TRACE(step.logged ? step.logged : "swipeDown");
        EXPECT_EQ(flags, step.flags);
        EXPECT_EQ(log.lines.size(), step.logged ? 1 : 0) << log.lines.join(" | ").toStdString();
        if (step.logged) {
            EXPECT_TRUE(log.lines[0].endsWith(QString("ApplicationStateMonitor::") + step.logged));
        }
    }
}

TEST_F(ApplicationStateMonitorTest, SleepAndWakeSendOneEventEachAndNotifyOnChange) {
    ApplicationStateMonitor monitor;
    int runs = 0;
    auto reader = iface::ObservableMonitor::createShared(
        [&] {
            ++runs;
            monitor.isAsleep();
        },
        QString(), true);
    iface::testing::turnLoop();
    for (int i = 0; i < 2; ++i) {
        app()->emitAsleep();
        iface::testing::turnLoop();
    }
    app()->emitAwake();
    iface::testing::turnLoop();
    // Two background events, one change of the flag each way.
    EXPECT_EQ(runs, 3);
    std::vector<std::string> kinds;
    for (const zel::ccl::Emitted& e : zel::ccl::Recorder::instance().emitted) {
        kinds.push_back(e.kind);
        EXPECT_TRUE(e.keys.empty());
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"background", "background", "foreground"}));
}

TEST_F(ApplicationStateMonitorTest, TheUnconnectedSlotsOnlyLog) {
    ApplicationStateMonitor monitor;
    iface::testing::LogCapture log;
    monitor.onLowMemory();
    monitor.onUrlHandlerInvoked(QUrl("pav://x"));
    EXPECT_EQ(log.count("ApplicationStateMonitor::onLowMemory"), 1);
    EXPECT_EQ(log.count("ApplicationStateMonitor::onUrlHandlerInvoked \"pav://x\""), 1);
    EXPECT_FALSE(monitor.isVisible());
}

}  // namespace
}  // namespace pavui
