// Random bytes for secrets (passwords, keys), from the kernel's cryptographic source.
#ifndef ORV_RANDOM_SECUREBYTES_H
#define ORV_RANDOM_SECUREBYTES_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace orv::random {

// Fills the buffer through getrandom(); throws orv::os::system_error when the kernel refuses.
void secureBytes(void* buffer, std::size_t length);
std::string secureBytes(std::size_t length);
std::uint32_t secureUInt32();

}  // namespace orv::random

#endif
