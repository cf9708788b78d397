// The transport key ids of this platform, in one place: the key id a datagram names on its socket,
// and the key id text inside the key material that the keystore holds for it.
#ifndef ZEL_PLATFORM_WMIO_KEYIDS_H
#define ZEL_PLATFORM_WMIO_KEYIDS_H

#include <cstdint>

namespace zel::wmio::keyId {

// Encrypted for the server.
constexpr char const* server = "WMSRV";
// Encrypted end to end between PINs.
constexpr char const* ep2p = "WMP2P";

// Key material type byte of a transport key.
constexpr unsigned char materialType = 1;

// Scrambling of stored key material: byte i is XORed with the low byte of x(i),
// x(0) = seed, x(i+1) = multiplier * x(i) mod modulus.
constexpr std::uint32_t scrambleSeed = 20231;
constexpr std::uint32_t scrambleMultiplier = 48271;
constexpr std::uint32_t scrambleModulus = 2147483647;

}  // namespace zel::wmio::keyId

#endif
