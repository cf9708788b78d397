#include "pavcore/device/PpsServerSettings.h"

#include "runtime/main/Config.h"

#include <boost/filesystem/path.hpp>

#include <unistd.h>
#include <algorithm>
#include <string>

namespace pav::device {

namespace {

struct Entry {
    PpsServerSettings::Object::type object;
    char const* nameKey;
    char const* name;
    char const* modeKey;
    char const* deltaBufferSizeKey;
    char const* readsPerSpinKey;  // null: one frame per turn
    std::uint32_t readsPerSpin;
    bool keepUntilHandled;
};

// The UI object is the busy one; the other two read one frame per loop turn. A request the UI
// wrote outlives a run of the service that ends before it handled it.
Entry const st_entries[] = {
    {PpsServerSettings::Object::Ui, "pps.pav.name", "pav", "pps.pav.mode", "pps.pav.deltaBufferSize",
     "pps.pav.readsPerSpin", 15, true},
    {PpsServerSettings::Object::Platform, "pps.platform.name", "platform", "pps.platform.mode",
     "pps.platform.deltaBufferSize", nullptr, 1, false},
    {PpsServerSettings::Object::Internal, "pps.internal.name", "internal", "pps.internal.mode",
     "pps.internal.deltaBufferSize", nullptr, 1, false},
};

char const* const st_dirKey = "pps.dir";
char const* const st_defaultDir = "/pps/services/pavcore/";
unsigned int const st_defaultMode = 0660;
std::uint32_t const st_defaultDeltaBufferSize = 2048;

template <typename T>
T value(orv::main::Config const& config, char const* key, T fallback) {
    return config.getOptional<T>(key, 6).value_or(fallback);
}

}  // namespace

PpsServerSettings PpsServerSettings::read(orv::main::Config const& config, Object::type object) {
    Entry const& entry = *std::find_if(std::begin(st_entries), std::end(st_entries),
                                       [object](Entry const& e) { return e.object == object; });
    // No separator is inserted: "pps.dir" carries its own trailing slash.
    std::string const path = value<boost::filesystem::path>(config, st_dirKey, st_defaultDir).string() +
                             value<boost::filesystem::path>(config, entry.nameKey, entry.name).string();
    unsigned int const mode =
        value<orv::main::oct<unsigned int>>(config, entry.modeKey, orv::main::oct<unsigned int>(st_defaultMode));
    orv::pps::ConnectionOptions options;
    options.deltaBufferSize = value<std::uint32_t>(config, entry.deltaBufferSizeKey, st_defaultDeltaBufferSize);
    options.ignorePermissionErrors = false;
    options.readsPerSpin = entry.readsPerSpinKey
                               ? value<std::uint32_t>(config, entry.readsPerSpinKey, entry.readsPerSpin)
                               : entry.readsPerSpin;
    options.readsPerSpin = std::max<std::uint32_t>(options.readsPerSpin, 1);
    options.keepUntilHandled = entry.keepUntilHandled;
    return PpsServerSettings{orv::pps::Path(path), orv::os::Permissions(mode, ::geteuid(), ::getegid()), options};
}

}  // namespace pav::device
