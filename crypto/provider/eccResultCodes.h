// Result codes of the elliptic-curve provider, beyond the toolkit's common ones.
#ifndef PAV_CRYPTO_PROVIDER_ECCRESULTCODES_H
#define PAV_CRYPTO_PROVIDER_ECCRESULTCODES_H

#include "platform/sectk/resultCodes.h"

#include <cstdint>

constexpr uint32_t RC_PRIVATE_VALUE_MISSING = 0xE113;
constexpr uint32_t RC_PRIVATE_LENGTH_INVALID = 0xE114;
constexpr uint32_t RC_PUBLIC_VALUE_MISSING = 0xE117;
constexpr uint32_t RC_PUBLIC_LENGTH_INVALID = 0xE118;
constexpr uint32_t RC_INPUT_TOO_SHORT = 0xE11B;
constexpr uint32_t RC_OUTPUT_BUFFER_MISSING = 0xE127;

// Second key slots of the agreement and implicit-certificate functions.
constexpr uint32_t RC_EPHEMERAL_PRIVATE_KEY_MISSING = 0xE201;
constexpr uint32_t RC_EPHEMERAL_PRIVATE_KEY_INVALID = 0xE202;
constexpr uint32_t RC_EPHEMERAL_PUBLIC_KEY_MISSING = 0xE203;
constexpr uint32_t RC_EPHEMERAL_PUBLIC_KEY_INVALID = 0xE204;
constexpr uint32_t RC_PEER_EPHEMERAL_PUBLIC_KEY_MISSING = 0xE205;
constexpr uint32_t RC_PEER_EPHEMERAL_PUBLIC_KEY_INVALID = 0xE206;
constexpr uint32_t RC_PEER_STATIC_PUBLIC_KEY_MISSING = 0xE207;
constexpr uint32_t RC_PEER_STATIC_PUBLIC_KEY_INVALID = 0xE208;

// Signature component buffers.
constexpr uint32_t RC_SIG_S_MISSING = 0xE305;
constexpr uint32_t RC_SIG_S_LENGTH_MISSING = 0xE306;
constexpr uint32_t RC_SIG_S_LENGTH_INVALID = 0xE307;
constexpr uint32_t RC_SIG_R_MISSING = 0xE308;
constexpr uint32_t RC_SIG_R_LENGTH_MISSING = 0xE309;
constexpr uint32_t RC_SIG_R_LENGTH_INVALID = 0xE30A;

constexpr uint32_t RC_MAC_ALGORITHM_UNSUPPORTED = 0x300A;
constexpr uint32_t RC_COFACTOR_OPTION_INVALID = 0x300B;
constexpr uint32_t RC_FORMAT_VERSION_UNSUPPORTED = 0x3011;
constexpr uint32_t RC_KDF_ALGORITHM_UNSUPPORTED = 0x306F;

constexpr uint32_t RC_POINT_OUT_MISSING = 0xF005;
constexpr uint32_t RC_PRIVATE_KEY_ZERO = 0xF006;
constexpr uint32_t RC_MAC_MISMATCH = 0xF501;
constexpr uint32_t RC_SHARED_SECRET_INFINITY = 0xF502;
constexpr uint32_t RC_SIGNATURE_INVALID = 0xF503;
constexpr uint32_t RC_POINT_AT_INFINITY = 0xFF00;
constexpr uint32_t RC_CURVE_UNSUPPORTED = 0xFFFE;
constexpr uint32_t RC_ENCODING_FAILED = 0xFFFF;

#endif
