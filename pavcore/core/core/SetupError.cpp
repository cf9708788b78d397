#include "pavcore/core/core/SetupError.h"

#include "runtime/string/Print.h"

#include <ostream>

namespace pav::core {

namespace {

char const* const names[] = {"FileNotValid",    "EmailNotValid",    "TemporaryServerError", "PermanentServerError",
                             "UpgradeRequired", "VerifyDeviceTime", "NoWintermossData",     "WmidMismatch"};

}  // namespace

std::ostream& operator<<(std::ostream& out, SetupError::type error) {
    if (error >= 0 && static_cast<std::size_t>(error) < sizeof names / sizeof names[0]) return out << names[error];
    return orv::string::printEnumCode(out, error);
}

}  // namespace pav::core
