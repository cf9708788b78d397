#include "platform/platform/LocationMapInvoker.h"
#include "platform/platform/geo/GeoLocation.h"
#include "platform/rillwork/maps/MapImageGenerator.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(LocationTest, MapImageOfTheViewArrivesNextTurn) {
    int argc = 1;
    char name[] = "wm_platform_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    wm::rillwork::maps::ViewProperties view;
    view.setLatitude(43.47);
    view.setLongitude(-80.54);
    view.setWindow(QRect(0, 0, 320, 180));
    wm::platform::geo::GeoList markers;
    auto* here = new wm::platform::geo::GeoLocation(43.47, -80.54);
    here->setName("Here");
    markers.add(here);

    wm::rillwork::maps::MapImageGenerator generator(&view, &markers);
    QSignalSpy finished(&generator, &wm::rillwork::maps::MapImageGenerator::finished);
    generator.start();
    EXPECT_EQ(finished.size(), 0);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(generator.imageData().width(), 320);
    EXPECT_EQ(generator.imageData().height(), 180);
    EXPECT_EQ(generator.markers()->at(0)->name(), "Here");
}

TEST(LocationTest, MapInvocationsAreRecorded) {
    wm::platform::LocationMapInvoker::clearInvocations();
    wm::platform::LocationMapInvoker invoker;
    invoker.setLocationLatitude(43.47);
    invoker.setLocationLongitude(-80.54);
    invoker.setLocationName("Harbour Café");
    invoker.setGeocodeLocationEnabled(true);
    invoker.go();
    ASSERT_EQ(wm::platform::LocationMapInvoker::invocations().size(), 1);
    QVariantMap asked = wm::platform::LocationMapInvoker::invocations()[0];
    EXPECT_EQ(asked.value("locationName"), "Harbour Café");
    EXPECT_EQ(asked.value("locationLatitude").toDouble(), 43.47);
    EXPECT_TRUE(asked.value("geocodeLocationEnabled").toBool());
}

}  // namespace
