// Where and how the service opens each of its three server objects, from its configuration.
#ifndef PAV_DEVICE_PPSSERVERSETTINGS_H
#define PAV_DEVICE_PPSSERVERSETTINGS_H

#include "runtime/os/Permissions.h"
#include "runtime/pps/ConnectionOptions.h"
#include "runtime/pps/Path.h"

#include <cstdint>

namespace orv::main {
class Config;
}

namespace pav::device {

struct PpsServerSettings {
    struct Object {
        enum type : std::int32_t { Ui = 0, Platform = 1, Internal = 2 };
    };

    // Keys, read when present with these types: "pps.dir" and "pps.<object>.name" paths,
    // "pps.<object>.mode" orv::main::oct<unsigned int>, "pps.<object>.deltaBufferSize" and
    // "pps.pav.readsPerSpin" std::uint32_t. The path is "pps.dir" immediately followed by the name;
    // the owner is the effective uid and gid. Throws orv::pps::invalid_path.
    static PpsServerSettings read(orv::main::Config const& config, Object::type object);

    orv::pps::Path path;
    orv::os::Permissions permissions;
    orv::pps::ConnectionOptions options;
};

}  // namespace pav::device

#endif
