// The phone's country and time zone, as the platform objects on zeld report them, through the
// device clients into the profile updaters and a real store.
#include "pavcore/core/core/LocationUpdater.h"
#include "pavcore/core/core/TimeZoneUpdater.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/device/LocationClient.h"
#include "pavcore/device/TimeZoneClient.h"

#include "pavcore/core/tests/StoreFixture.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/pps/File.h"
#include "runtime/pps/Object.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace pav::test {
namespace {

using pav::testing::Script;

class LocaleUpdatersTest : public StoreFixture {};

TEST_F(LocaleUpdatersTest, BootValuesAndChangesReachTheProfileAndTheContacts) {
    exec("update Profile set Location = 'CA', Timezone = 'America/Toronto', ShowLocationTimezone = 1");
    addContact(addUser("5", {"00000005"}));
    data::Profile profile(
        database(), orv::pin::Pin(localPin), "guid", "", "java", 1, [](std::string const&) { return true; }, [](int) {},
        std::vector<std::string>{}, [] {}, [](data::Profile const&) {});
    std::vector<std::string> ui, sent;
    core::UiVazozizur uiVazozizur([&ui](std::string const& text, std::string const&) { ui.push_back(text); });
    auto const sender = [&sent](std::vector<orv::orv_im::Address> const& to, bool, std::string const&,
                                boost::optional<std::int64_t> const&, std::string const&, bool,
                                boost::optional<std::string> const& location,
                                boost::optional<std::string> const& timeZone, bool) {
        sent.push_back(std::to_string(to.size()) + " " + location.value_or("-") + " " + timeZone.value_or("-"));
    };
    core::LocationUpdater locationUpdater(database(), uiVazozizur, sender, profile);
    core::TimeZoneUpdater timeZoneUpdater(database(), uiVazozizur, sender, profile);

    setenv("ZEL_COUNTRY", "CA", 1);
    setenv("ZEL_TIMEZONE", "Europe/Paris", 1);
    pav::testing::ZeldProcess zeld;
    unsetenv("ZEL_COUNTRY");
    unsetenv("ZEL_TIMEZONE");
    orv::io::AsyncLoop loop;
    device::LocationClient location(
        loop, [&](std::string const& v) { locationUpdater.update(v); },
        orv::pps::Path(device::LocationClient::st_path));
    device::TimeZoneClient zone(
        loop, [&](std::string const& v) { timeZoneUpdater.update(v); },
        orv::pps::Path(device::TimeZoneClient::st_path));
    orv::pps::File platform(orv::pps::Path(device::LocationClient::st_path), orv::pps::File::Mode::ReadWrite,
                            orv::os::Permissions(0644, getuid(), getgid()), orv::pps::ConnectionOptions{});
    Script script;
    script.waitFor("time zone", [&] { return profile.timezone == "Europe/Paris"; })
        .step(
            "country",
            [&] {
                orv::pps::Object change;
                change.add(
                    std::make_unique<orv::pps::Attribute>("countryCode", "DE", orv::pps::Attribute::Flags::None));
                ASSERT_TRUE(platform.write(change));
            },
            [&] { return profile.location == "DE"; });
    ASSERT_EQ("", script.run(loop));
    // The unchanged country at boot changed nothing; the zone and the new country were each told once.
    EXPECT_EQ((std::vector<std::string>{"1 CA Europe/Paris", "1 DE Europe/Paris"}), sent);
    EXPECT_EQ(2u, ui.size());
    EXPECT_EQ("DE|Europe/Paris", text("select Location || '|' || Timezone from Profile"));
}

}  // namespace
}  // namespace pav::test
