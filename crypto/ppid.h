// The PPID of an application on the platform.
#ifndef PAV_CRYPTO_PPID_H
#define PAV_CRYPTO_PPID_H

#include <string>

namespace pav::crypto {

// Base64 of SHA-256 over "ORV PPID", "PAV Platform", the second and then the first identifier;
// empty when hashing fails.
std::string makePpid(std::string const& first, std::string const& second);

}  // namespace pav::crypto

#endif
