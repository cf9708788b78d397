// The banner's name of the local user: before the set-up the core names the user by the device's
// PIN, not listed among the profile's PINs yet; it reads as every page shows a PIN, in upper case,
// and the name the user has once set up replaces it.
#include "BubbleFixture.h"
#include "pavui/ProfileBanner.h"
#include "platform/wm/device/DeviceInfo.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace pavui {
namespace {

class ProfileBannerNameTest : public pav::test::BubbleFixture {
protected:
    ProfileBannerNameTest() : m_devicePin(wm::device::HardwareInfo().pin()) {
        wm::device::HardwareInfo::setPin("0xca978112");
    }
    ~ProfileBannerNameTest() override { wm::device::HardwareInfo::setPin(m_devicePin); }
    void putProfile(const QString& displayName, const QJsonArray& pins) {
        m_core.put("global", {{"name", "profile"},
                              {"value", QJsonObject{{"uri", "pavpim://user/id/0"},
                                                    {"displayName", displayName},
                                                    {"pin", "ca978112"},
                                                    {"pins", pins}}}});
    }

    const QString m_devicePin;
};

TEST_F(ProfileBannerNameTest, TheDevicePinBeforeTheSetUpReadsInUpperCase) {
    putProfile("ca978112", QJsonArray());
    ProfileBanner banner(m_services, nullptr, nullptr, QString(), false);
    ASSERT_TRUE(m_core.waitFor([&] { return !text(&banner, "name").isEmpty(); }));
    EXPECT_EQ(text(&banner, "name"), "CA978112");
    putProfile("Al", QJsonArray{"ca978112"});
    ASSERT_TRUE(m_core.waitFor([&] { return text(&banner, "name") == "Al"; }));
    // Another device's PIN is a name the user gave.
    putProfile("2e7d2c03", QJsonArray());
    ASSERT_TRUE(m_core.waitFor([&] { return text(&banner, "name") == "2e7d2c03"; }));
}

}  // namespace
}  // namespace pavui
