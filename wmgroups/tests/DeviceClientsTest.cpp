// The device clients against PPS objects the test writes on a real zeld: memory levels, the MCC from
// the radio objects with its 5 s throttle on a scripted clock, and the default interface's address.
#include "runtime/io/Clock.h"
#include "wmgroups/device/DeviceStateManager.h"
#include "wmgroups/device/MccStatus.h"

#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/File.h"
#include "runtime/pps/Object.h"
#include "testing/LoopRunner.h"
#include "wmgroups/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tuq::device {
namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

orv::os::Permissions const st_permissions(0666, ::getuid(), ::getgid());
std::string const st_radio = "/pps/services/cellular/radioctrl/status_public";
std::string const st_cell = "/pps/services/cellular/radioctrl/status_cell_public";
std::string const st_cdma = "/pps/services/cellular/radioctrl/status_cell_cdma_public";
std::string const st_network = "/pps/services/networking/status_public";

class DeviceClientsTest : public ::testing::Test {
protected:
    void write(std::string const& path, Attributes const& attributes) {
        auto& file = m_writers[path];
        if (!file)
            file = std::make_unique<orv::pps::File>(orv::pps::Path(path), orv::pps::File::Mode::ReadWrite,
                                                    st_permissions, orv::pps::ConnectionOptions());
        orv::pps::Object object(orv::pps::Path(path).name(), "", orv::pps::Object::State::Updated);
        for (auto const& [name, value] : attributes) object.add(std::make_unique<orv::pps::Attribute>(name, value));
        ASSERT_TRUE(file->write(object));
        // Once a fresh reader sees the values, the daemon has passed the frame to every reader.
        std::string want;
        for (auto const& [name, value] : attributes) want += name + ":";
        for (int attempt = 0; attempt < 500; ++attempt) {
            orv::pps::File reader(orv::pps::Path(path), orv::pps::File::Mode::Read, st_permissions,
                                  orv::pps::ConnectionOptions());
            reader.setFrameLogLevel(8);
            auto seen = reader.read();
            bool all = seen != nullptr;
            for (auto const& [name, value] : attributes) {
                auto const* attribute = seen ? seen->get(name) : nullptr;
                all = all && attribute && attribute->m_value == value;
            }
            if (all) return;
            ::usleep(2000);
        }
        FAIL() << "the daemon never showed " << want;
    }

    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    std::map<std::string, std::unique_ptr<orv::pps::File>> m_writers;
};

TEST_F(DeviceClientsTest, LowMemoryLevelsReleaseDatabaseMemory) {
    std::string const path = "/pps/services/navigator/state";
    write(path, {{"other", "x"}});
    DeviceStateManager manager(m_loop, orv::pps::Path(path), st_permissions);
    manager.m_memoryLevel = 999;
    manager.setRetryDelay(boost::posix_time::milliseconds(10));
    test::LogCapture log;
    manager.connect();
    std::vector<std::string> const levels = {"0", "3", "7", "-1", "abc", "4"};
    pav::testing::Script script;
    for (auto const& level : levels) {
        auto const before = std::make_shared<std::size_t>();
        script.step(
            level,
            [&, level, before] {
                *before = log.lines().size();
                write(path, {{"memory_level", level}});
            },
            [&, level] {
                for (auto const& line : log.lines())
                    if (line.find("Received memory level: " + std::string(level == "abc" ? "0" : level)) !=
                        std::string::npos)
                        return true;
                return false;
            });
    }
    script.pause(50);
    ASSERT_EQ(script.run(m_loop), "");
    EXPECT_EQ(manager.m_memoryLevel, 4);
    EXPECT_TRUE(log.contains("TUQ::device::DeviceStateManager: Received unexpected memory level: 7"));
    EXPECT_TRUE(log.contains("TUQ::device::DeviceStateManager: Received unexpected memory level: -1"));
    std::size_t released = 0;
    for (auto const& line : log.lines())
        if (line.find("::prv_freeDatabaseMemory: released 0 of requested 200000") != std::string::npos) ++released;
    EXPECT_EQ(released, 2u);
}

TEST_F(DeviceClientsTest, TheMccComesFromTheRadioAndTheAddressFromTheDefaultInterface) {
    write(st_radio, {{"power_status", "ON"}, {"network_technology", "[\"gsm\", \"cdma_1x\"]"}});
    write(st_cell, {{"serving_network", "{\"mcc\": \"302\", \"mnc\": \"720\"}"}});
    write(st_network, {{"default_interface", "wlan0"}});
    write("/pps/services/networking/interfaces/wlan0", {{"ip_addresses", "10.0.0.5"}});
    std::uint64_t now = 1000;
    MccStatus status(st_radio, st_network, orv::io::Clock(orv::io::Clock::Wall(), [&now] {
                         return orv::io::TimePoint(std::uint32_t(now / 1000), std::int32_t(now % 1000) * 1000000);
                     }));
    EXPECT_EQ(status.refresh(), utils::MccInfo::Changed);
    EXPECT_EQ(status.m_mcc, 302u);
    EXPECT_EQ(status.m_network.m_ipAddress, "10.0.0.5");

    // A cell change is read when the radio object changed too; within 5 s nothing is read.
    write(st_cell, {{"serving_network", "{\"mcc\": \"310\"}"}});
    write(st_radio, {{"tick", "1"}});
    now += 4999;
    EXPECT_EQ(status.refresh(), utils::MccInfo::Unchanged);
    EXPECT_EQ(status.m_mcc, 302u);
    now += 1;
    EXPECT_EQ(status.refresh(), utils::MccInfo::Changed);
    EXPECT_EQ(status.m_mcc, 310u);
    now += 5000;
    EXPECT_EQ(status.refresh(), utils::MccInfo::Unchanged);

    // A technology change to a cell object that does not exist keeps the last MCC.
    test::LogCapture log;
    write(st_radio, {{"network_technology", "[\"cdma_1x\"]"}});
    now += 5000;
    EXPECT_EQ(status.refresh(), utils::MccInfo::Unchanged);
    EXPECT_EQ(status.m_radio.m_mcc, 310u);
    EXPECT_TRUE(log.contains(": status file not open"));

    // Radio off ("on" is not "ON"): a new address needs a lookup, the same one does not.
    write(st_radio, {{"power_status", "on"}});
    now += 5000;
    EXPECT_EQ(status.refresh(), utils::MccInfo::Unchanged);
    EXPECT_EQ(status.m_radio.m_mcc, 0u);
    write("/pps/services/networking/interfaces/wlan0", {{"ip_addresses", "10.0.0.6"}});
    now += 5000;
    EXPECT_EQ(status.refresh(), utils::MccInfo::NeedsLookup);
    now += 5000;
    EXPECT_EQ(status.refresh(), utils::MccInfo::Unchanged);
    EXPECT_EQ(status.m_mcc, 310u);

    // Names that would leave the interfaces folder are refused; the address is gone.
    for (auto const* name : {"../../wmio/status", "a/b", ".."}) {
        write(st_network, {{"default_interface", name}});
        now += 5000;
        EXPECT_EQ(status.refresh(), utils::MccInfo::NoNetwork) << name;
        EXPECT_TRUE(status.m_network.m_ipAddress.empty());
        EXPECT_TRUE(log.contains("- not an interface name"));
    }
}

TEST_F(DeviceClientsTest, BadRadioValuesTreatTheRadioAsOff) {
    struct Case {
        std::string technologies;
        std::string serving;
        char const* line;
    } const cases[] = {
        {"[]", "{\"mcc\": \"302\"}", ": Error parsing network_technology value: "},
        {"\"gsm\"", "{\"mcc\": \"302\"}", ": Error parsing network_technology value: "},
        {"[\"gsm\"]", "{\"mcc\": 302}", ": Error parsing serving_network value: "},
        {"[\"gsm\"]", "{\"mcc\": \"30x\"}", ": could not interpret MCC - treating radio as off"},
    };
    for (auto const& c : cases) {
        write(st_cell, {{"serving_network", c.serving}});
        write(st_radio, {{"power_status", "ON"}, {"network_technology", c.technologies}});
        test::LogCapture log;
        RadioStatus radio(st_radio);
        EXPECT_EQ(radio.m_mcc, 0u) << c.technologies << " " << c.serving;
        EXPECT_TRUE(log.contains(c.line)) << c.line;
    }
}

// A phone without a cellular radio has no radio-control object: the radio is off, nothing failed.
TEST_F(DeviceClientsTest, NoRadioObjectIsARadioThatIsOff) {
    test::LogCapture log;
    RadioStatus radio("/pps/services/cellular/radioctrl/absent");
    radio.update();
    EXPECT_EQ(radio.m_mcc, 0u);
    EXPECT_TRUE(log.contains(": no radio - treating radio as off"));
    EXPECT_FALSE(log.contains(": file not open"));
}

}  // namespace
}  // namespace tuq::device
