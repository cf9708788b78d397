#include "pavcore/device/LocationClient.h"
#include "pavcore/device/TimeZoneClient.h"

#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/pps/File.h"
#include "runtime/pps/Object.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

using pav::testing::Script;

namespace {

// The platform's side: writes attribute changes into the object as its service would.
class Writer {
public:
    explicit Writer(char const* path)
        : m_file(orv::pps::Path(path), orv::pps::File::Mode::ReadWrite, orv::os::Permissions(0644, getuid(), getgid()),
                 orv::pps::ConnectionOptions{}) {}
    void set(std::string const& name, std::string const& value) {
        write(name, value, orv::pps::Attribute::Flags::None);
    }
    void remove(std::string const& name) { write(name, "", orv::pps::Attribute::Flags::Delete); }

private:
    void write(std::string const& name, std::string const& value, orv::pps::Attribute::Flags::type flags) {
        orv::pps::Object object;
        object.add(std::make_unique<orv::pps::Attribute>(name, value, flags));
        ASSERT_TRUE(m_file.write(object));
    }
    orv::pps::File m_file;
};

struct Case {
    char const* name;
    char const* path;
    char const* attribute;
};

class LocaleClientsTest : public ::testing::TestWithParam<Case> {
protected:
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
    std::vector<std::string> m_updates;
};

std::unique_ptr<orv::pps::Connection> makeClient(orv::io::AsyncLoop& loop, Case const& c,
                                                 std::vector<std::string>& updates) {
    auto record = [&updates](std::string const& value) { updates.push_back(value); };
    if (std::string(c.name) == "location")
        return std::make_unique<pav::device::LocationClient>(loop, record, orv::pps::Path(c.path));
    return std::make_unique<pav::device::TimeZoneClient>(loop, record, orv::pps::Path(c.path));
}

}  // namespace

TEST_P(LocaleClientsTest, EveryDeltaWithTheAttributeReachesTheUpdater) {
    Case const& c = GetParam();
    auto client = makeClient(m_loop, c, m_updates);
    Writer writer(c.path);
    Script script;
    script.waitFor("connected", [&] { return client->connected(); })
        .step(
            "changes",
            [&] {
                writer.set(c.attribute, "DE");
                writer.set("other", "x");
                writer.set(c.attribute, "DE");
                writer.set(c.attribute, " Europe/Berlin ");
                writer.remove(c.attribute);
                writer.set(c.attribute, "");
                writer.set("end", "1");
            },
            [&] { return m_updates.size() >= 3; })
        .pause(50);
    ASSERT_EQ("", script.run(m_loop));
    // Values as written (the platform sends no delta for an unchanged one), a removal never.
    EXPECT_EQ((std::vector<std::string>{"DE", " Europe/Berlin ", ""}), m_updates);
}

INSTANTIATE_TEST_SUITE_P(Objects, LocaleClientsTest,
                         ::testing::Values(Case{"location", "/pps/services/geolocation/country/status", "countryCode"},
                                           Case{"timezone", "/pps/services/confstr/_CS_TIMEZONE", "_CS_TIMEZONE"}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(LocaleClientsPlatform, ObjectsExistAtBootWithTheDaemonsValues) {
    setenv("ZEL_COUNTRY", "CA", 1);
    setenv("ZEL_TIMEZONE", "America/Toronto", 1);
    pav::testing::ZeldProcess zeld;
    unsetenv("ZEL_COUNTRY");
    unsetenv("ZEL_TIMEZONE");
    orv::io::AsyncLoop loop;
    std::vector<std::string> countries, zones;
    pav::device::LocationClient location(
        loop, [&](std::string const& v) { countries.push_back(v); },
        orv::pps::Path(pav::device::LocationClient::st_path));
    pav::device::TimeZoneClient zone(
        loop, [&](std::string const& v) { zones.push_back(v); }, orv::pps::Path(pav::device::TimeZoneClient::st_path));
    Script script;
    script.waitFor("both", [&] { return !countries.empty() && !zones.empty(); });
    ASSERT_EQ("", script.run(loop));
    EXPECT_EQ(std::vector<std::string>{"CA"}, countries);
    EXPECT_EQ(std::vector<std::string>{"America/Toronto"}, zones);
}
