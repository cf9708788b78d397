// Why a setup failed, as the UI request service logs it and tells the UI.
#ifndef PAV_CORE_SETUPERROR_H
#define PAV_CORE_SETUPERROR_H

#include <cstdint>
#include <iosfwd>

namespace pav::core {

struct SetupError {
    enum type : std::int32_t {
        FileNotValid = 0,
        EmailNotValid = 1,
        TemporaryServerError = 2,
        PermanentServerError = 3,
        UpgradeRequired = 4,
        VerifyDeviceTime = 5,
        NoWintermossData = 6,
        WmidMismatch = 7,
    };
};

std::ostream& operator<<(std::ostream& out, SetupError::type error);

}  // namespace pav::core

#endif
