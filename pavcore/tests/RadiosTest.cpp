// Radio state read from status objects of a private zeld.
#include "pavcore/device/exceptions.h"
#include "pavcore/device/radios.h"
#include "platform/slog/SlogCapture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"

#include <fcntl.h>
#include <gtest/gtest.h>

namespace {

using namespace pav::device;

std::string const wifiPath = "/pps/services/wifi/status_public";
std::string const cellularPath = "/pps/services/cellular/radioctrl/status_public";

class RadiosTest : public ::testing::Test {
protected:
    void publish(std::string const& path, std::string const& lines) {
        pav::testing::RawPeer writer(path, O_WRONLY | O_CREAT, 0644);
        ASSERT_TRUE(writer.ok());
        ASSERT_TRUE(writer.write(lines));
    }
    pav::testing::ZeldProcess m_zeld;
};

TEST_F(RadiosTest, OnlyTheExactValueCountsAsOn) {
    struct Case {
        std::string value;
        bool wifiOn;
        bool cellularOn;
    } const cases[] = {
        {"on", true, false}, {"ON", false, true}, {"On", false, false}, {"off", false, false}, {"", false, false}};
    for (Case const& c : cases) {
        publish(wifiPath, "wifi_power::" + c.value + "\n");
        publish(cellularPath, "power_status::" + c.value + "\n");
        EXPECT_EQ(c.wifiOn, isWifiRadioOn(wifiPath)) << c.value;
        EXPECT_EQ(c.cellularOn, isCellularRadioOn(cellularPath)) << c.value;
    }
}

TEST_F(RadiosTest, CellularOnDecidesWithoutReadingWifi) {
    publish(cellularPath, "power_status::ON\n");
    zel::slog::SlogCapture log;
    EXPECT_FALSE(areRadiosOff());  // no Wi-Fi object at all: it was not read
    EXPECT_FALSE(log.contains("wifi_power"));
}

TEST_F(RadiosTest, MissingCellularObjectFallsBackToWifi) {
    publish(wifiPath, "wifi_power::on\n");
    zel::slog::SlogCapture log;
    EXPECT_FALSE(areRadiosOff());
    EXPECT_TRUE(log.contains("pav::device::isCellularRadioOn: Cannot open the path " + cellularPath));
    publish(wifiPath, "wifi_power::off\n");
    EXPECT_TRUE(areRadiosOff());
}

TEST_F(RadiosTest, MissingWifiObjectIsAReadError) {
    try {
        areRadiosOff();
        FAIL() << "no exception";
    } catch (read_error const& e) {
        EXPECT_EQ(0, std::string(e.what()).find("pav::device::read_error: Unable to read wifi radio status: "))
            << e.what();
    }
}

TEST_F(RadiosTest, MissingAttributeIsInvalidFormatNamingThePath) {
    publish(wifiPath, "other::on\n");
    publish(cellularPath, "other::ON\n");
    try {
        isWifiRadioOn(wifiPath);
        FAIL() << "no exception";
    } catch (invalid_format const& e) {
        EXPECT_STREQ(("pav::device::invalid_format: Missing required attribute 'wifi_power' in " + wifiPath).c_str(),
                     e.what());
    }
    EXPECT_THROW(isCellularRadioOn(cellularPath), invalid_format);
}

}  // namespace
