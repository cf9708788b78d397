// The handle of a registered application: what contacts know the user's copy of it by.
#ifndef PAV_PLATFORM_MAKEHANDLE_H
#define PAV_PLATFORM_MAKEHANDLE_H

#include <cstdint>
#include <string>

namespace pav::platform {

// Base64 of the SHA-256 digest of "<pcid>/<registrationId>" (decimal); false when hashing or
// encoding fails.
bool makeHandle(std::int64_t pcid, std::int64_t registrationId, std::string& handle);

}  // namespace pav::platform

#endif
