// The full banner: its named parts, the status line of a record without status, and the tap.
#include "AssetDir.h"
#include "TemporaryHome.h"
#include "iface/tests/support.h"
#include "pavui/AllServices.h"
#include "pavui/AnimatedImageView.h"
#include "pavui/ProfileBanner.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

namespace pavui {
namespace {

TEST(ProfileBannerRefreshTest, AnUnknownContactShowsAvailableAndATapIsReported) {
    pav::test::TemporaryHome home;
    pav::test::AssetDir assets{"libpav/assets"};
    QSharedPointer<AllServices> services = AllServices::create();
    {
        ProfileBanner banner(services, nullptr, nullptr, "pavpim://user/id/404", true);
        iface::testing::turnLoop();
        ASSERT_NE(banner.findChild<AnimatedImageView*>("avatar"), nullptr);
        EXPECT_EQ(banner.findChild<wm::rillwork::Label*>("name")->text(), "");
        EXPECT_EQ(banner.findChild<wm::rillwork::Label*>("description")->text(), "Available");
        EXPECT_EQ(banner.findChild<wm::rillwork::ImageView*>("busy"), nullptr);
        EXPECT_EQ(banner.findChild<wm::rillwork::ImageView*>("music"), nullptr);
        QSignalSpy tapped(&banner, &ProfileBanner::profileBannerTapped);
        banner.findChild<wm::rillwork::TapHandler*>()->tap();
        EXPECT_EQ(tapped.count(), 1);
    }
    {
        ProfileBanner untappable(services, nullptr, nullptr, "pavpim://user/id/404", false);
        EXPECT_EQ(untappable.findChild<wm::rillwork::TapHandler*>(), nullptr);
    }
    iface::testing::turnLoop();
    services.reset();
}

}  // namespace
}  // namespace pavui
