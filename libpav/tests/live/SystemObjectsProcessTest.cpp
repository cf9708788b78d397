// The locale and network managers against a real zeld: the 24-hour setting in "/pps/system/settings"
// and the usable network in "/pps/services/networking/status_public", written by a publisher as the
// system does.
#include "QtSteps.h"
#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "pavui/LocaleManager.h"
#include "pavui/NetworkManager.h"
#include "platform/wm/PpsObject.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;

class SystemObjectsProcessTest : public ::testing::Test {
protected:
    // The system's side of an object: created with a first text before the UI opens it.
    std::unique_ptr<wm::PpsObject> publish(const char* path, const QByteArray& first) {
        auto object = std::make_unique<wm::PpsObject>(path);
        EXPECT_TRUE(object->open(wm::PpsOpenMode::Publish)) << object->errorString().toStdString();
        EXPECT_TRUE(object->write(first));
        return object;
    }
    std::string run(pav::testing::Script& script) { return script.run(m_loop, 60000); }

    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
};

TEST_F(SystemObjectsProcessTest, TheHourFormatSettingSetsAndClearsTheFlag) {
    std::unique_ptr<wm::PpsObject> settings;
    LocaleManager::Handle manager;
    QSharedPointer<iface::ObservableMonitor> tracker;
    int runs = 0;
    bool seen24 = false;
    pav::testing::Script script;
    script
        .step(
            "the system publishes a 12-hour clock and the manager reads it",
            [&] {
                settings = publish("/pps/system/settings", "hourFormat:n:12\nlocale::de_DE\n");
                manager = LocaleManager::Handle(new LocaleManager);
                tracker = iface::ObservableMonitor::createShared(
                    [&] {
                        ++runs;
                        manager->noteRead();
                        seen24 = manager->is24HourClock();
                    },
                    QString(), true);
            },
            afterUiEvents([&] { return runs == 1; }))
        .pause(200)
        .step("nothing changed", {}, afterUiEvents([&] { return runs == 1 && !seen24; }))
        .step(
            "the 24-hour clock sets the flag", [&] { settings->write("hourFormat:n:24\n"); },
            afterUiEvents([&] { return runs == 2 && seen24; }))
        .step(
            "another attribute keeps it", [&] { settings->write("wallpaper::sea\n"); },
            afterUiEvents([&] { return manager->is24HourClock(); }))
        .pause(200)
        .step("the same text again is silent", [&] { settings->write("hourFormat:n:24\n"); }, {})
        .pause(200)
        .step("still two runs", {}, afterUiEvents([&] { return runs == 2; }))
        .step(
            "another hour format clears the flag", [&] { settings->write("hourFormat:n:12\n"); },
            afterUiEvents([&] { return runs == 3 && !seen24; }));
    const std::string stuck = run(script);
    EXPECT_EQ(stuck, "");
    EXPECT_EQ(runs, 3);
}

TEST_F(SystemObjectsProcessTest, TheNetworkIsUsableWhileTheStatusSaysIpOk) {
    std::unique_ptr<wm::PpsObject> status;
    std::unique_ptr<NetworkManager> manager;
    QSharedPointer<iface::ObservableMonitor> reader;
    QList<bool> seen;
    pav::testing::Script script;
    script
        .step(
            "the status object exists without the marker",
            [&] {
                status = publish("/pps/services/networking/status_public", "ip_ok::no\n");
                manager = std::make_unique<NetworkManager>();
                reader = iface::ObservableMonitor::createShared([&] { seen << manager->isNetworkAvailable(); },
                                                                QString(), true);
            },
            afterUiEvents([&] {
                return seen == QList<bool>{true, false};
            }))
        .step(
            "ip_ok::yes makes it usable", [&] { status->write("ip_ok::yes\n"); }, afterUiEvents([&] {
                return seen == QList<bool>{true, false, true};
            }))
        .step(
            "the marker in upper case does not", [&] { status->write("ip_ok::YES\n"); }, afterUiEvents([&] {
                return seen == QList<bool>{true, false, true, false};
            }));
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
