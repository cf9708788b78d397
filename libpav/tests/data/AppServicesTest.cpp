// The orientation service: turning the device logs once and re-runs what read the orientation.
#include "iface/ObservableMonitor.h"
#include "iface/tests/support.h"
#include "pav/AppServices.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

using wm::rillwork::OrientationSupport;
using wm::rillwork::UIOrientation;

TEST(AppServicesTest, TurningTheDeviceReRunsWhatReadTheOrientation) {
    // Held as the observables are: the readers' read sets hold it too.
    QExplicitlySharedDataPointer<AppServices> services(new AppServices);
    int runs = 0;
    UIOrientation::Type seen = UIOrientation::Landscape;
    auto reader = iface::ObservableMonitor::createShared(
        [&] {
            ++runs;
            seen = services->uiOrientation();
        },
        "reader", true);
    int otherRuns = 0;
    auto other = iface::ObservableMonitor::createShared([&] { ++otherRuns; }, "other", true);
    iface::testing::turnLoop();
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(seen, UIOrientation::Portrait);

    struct Step {
        UIOrientation::Type to;
        int runs;
        QStringList lines;
    } const steps[] = {
        {UIOrientation::Landscape, 2, {"onUIOrientationChanged Landscape"}},
        {UIOrientation::Landscape, 2, {}},
        {UIOrientation::Portrait, 3, {"onUIOrientationChanged Portrait"}},
    };
    for (const Step& step : steps) {
        iface::testing::LogCapture log;
        OrientationSupport::instance()->setOrientation(step.to);
        iface::testing::turnLoop();
        EXPECT_EQ(runs, step.runs);
        EXPECT_EQ(seen, step.to);
        QStringList lines;
        for (const QString& line : log.lines) lines << line.section("]: ", 1);
        EXPECT_EQ(lines, step.lines);
        EXPECT_TRUE(log.lines.isEmpty() || log.lines[0].startsWith("AppServices.cpp[")) << log.lines[0].toStdString();
    }
    EXPECT_EQ(otherRuns, 1);
}

}  // namespace
}  // namespace pav
