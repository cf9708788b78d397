// The settings of the service's three server objects, read from a real configuration.
#include "pavcore/device/PpsServerSettings.h"

#include "pavcore/tests/KeyTableConfig.h"
#include "pavcore/tests/ServiceConfig.h"
#include "runtime/pps/exceptions.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace pav::test {
namespace {

using device::PpsServerSettings;
TEST(PpsServerSettingsTest, EachObjectReadsItsOwnKeys) {
    struct Case {
        char const* name;
        std::vector<std::string> arguments;
        PpsServerSettings::Object::type object;
        char const* path;
        unsigned mode;
        std::uint32_t deltaBufferSize;
        std::uint32_t readsPerSpin;
    } const cases[] = {
        {"UI defaults", {}, PpsServerSettings::Object::Ui, "/pps/services/pavcore/pav", 0660, 2048, 15},
        {"platform defaults", {}, PpsServerSettings::Object::Platform, "/pps/services/pavcore/platform", 0660, 2048, 1},
        {"internal defaults", {}, PpsServerSettings::Object::Internal, "/pps/services/pavcore/internal", 0660, 2048, 1},
        {"zero reads per spin reads one",
         {"--pps.pav.readsPerSpin=0"},
         PpsServerSettings::Object::Ui,
         "/pps/services/pavcore/pav",
         0660,
         2048,
         1},
        {"the name follows the directory as it is",
         {"--pps.dir=/pps/services/x", "--pps.pav.name=ui"},
         PpsServerSettings::Object::Ui,
         "/pps/services/xui",
         0660,
         2048,
         15},
        {"UI keys",
         {"--pps.pav.mode=0600", "--pps.pav.deltaBufferSize=100", "--pps.pav.readsPerSpin=3"},
         PpsServerSettings::Object::Ui,
         "/pps/services/pavcore/pav",
         0600,
         100,
         3},
        {"platform keys, never the UI's",
         {"--pps.platform.name=apps", "--pps.platform.mode=640", "--pps.platform.deltaBufferSize=64",
          "--pps.pav.readsPerSpin=9", "--pps.pav.mode=0600"},
         PpsServerSettings::Object::Platform,
         "/pps/services/pavcore/apps",
         0640,
         64,
         1},
        {"internal keys",
         {"--pps.internal.mode=0606", "--pps.internal.deltaBufferSize=1", "--pps.dir=/pps/a/"},
         PpsServerSettings::Object::Internal,
         "/pps/a/internal",
         0606,
         1,
         1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        PpsServerSettings const s = PpsServerSettings::read(config(c.arguments), c.object);
        EXPECT_EQ(c.path, s.path.path());
        EXPECT_EQ(c.mode, s.permissions.m_mode);
        EXPECT_EQ(geteuid(), s.permissions.m_uid);
        EXPECT_EQ(getegid(), s.permissions.m_gid);
        EXPECT_EQ(c.deltaBufferSize, s.options.deltaBufferSize);
        EXPECT_EQ(c.readsPerSpin, s.options.readsPerSpin);
        EXPECT_FALSE(s.options.ignorePermissionErrors);
    }
}

// The service's own key table declares the directory and names as paths.
TEST(PpsServerSettingsTest, ReadsTheServicesKeyTable) {
    PpsServerSettings const ui =
        PpsServerSettings::read(keyTableConfig({"--pps.pav.name=ui"}), PpsServerSettings::Object::Ui);
    EXPECT_EQ("/pps/services/pavcore/ui", ui.path.path());
    EXPECT_EQ(15u, ui.options.readsPerSpin);
    PpsServerSettings const internal =
        PpsServerSettings::read(keyTableConfig({"--pps.dir=/pps/x/"}), PpsServerSettings::Object::Internal);
    EXPECT_EQ("/pps/x/internal", internal.path.path());
}

TEST(PpsServerSettingsTest, TheJoinedPathIsValidated) {
    EXPECT_THROW(PpsServerSettings::read(config({"--pps.dir=relative/"}), PpsServerSettings::Object::Ui),
                 orv::pps::invalid_path);
}

}  // namespace
}  // namespace pav::test
