// Result codes of the security toolkit and its providers; 0 is success.
#ifndef ZEL_SECTK_RESULTCODES_H
#define ZEL_SECTK_RESULTCODES_H

#include <cstdint>

constexpr uint32_t RC_SUCCESS = 0;
constexpr uint32_t RC_PARAMS_MISSING = 0xE101;
constexpr uint32_t RC_PARAMS_OUT_MISSING = 0xE102;
constexpr uint32_t RC_PARAMS_INVALID = 0xE103;
constexpr uint32_t RC_CONTEXT_MISSING = 0xE104;
constexpr uint32_t RC_CONTEXT_OUT_MISSING = 0xE105;
constexpr uint32_t RC_CONTEXT_INVALID = 0xE106;
constexpr uint32_t RC_NO_RNG = 0xE108;
constexpr uint32_t RC_KEY_MISSING = 0xE10C;
constexpr uint32_t RC_KEY_OUT_MISSING = 0xE10D;
constexpr uint32_t RC_KEY_INVALID = 0xE10E;
constexpr uint32_t RC_LENGTH_OUT_MISSING = 0xE10F;
constexpr uint32_t RC_KEY_LENGTH_UNSUPPORTED = 0xE110;
constexpr uint32_t RC_INPUT_MISSING = 0xE11C;
constexpr uint32_t RC_INPUT_LENGTH_INVALID = 0xE11D;
constexpr uint32_t RC_INPUT_INVALID = 0xE11E;
constexpr uint32_t RC_OUTPUT_MISSING = 0xE120;
constexpr uint32_t RC_RESULT_LENGTH_MISSING = 0xE121;
constexpr uint32_t RC_OUTPUT_LENGTH_MISSING = 0xE122;
constexpr uint32_t RC_OUTPUT_TOO_SMALL = 0xE123;
constexpr uint32_t RC_LENGTH_INVALID = 0xE129;
constexpr uint32_t RC_MODE_UNSUPPORTED = 0xE801;
constexpr uint32_t RC_BLOCK_LENGTH_UNSUPPORTED = 0xE80A;
constexpr uint32_t RC_UNWRAP_INTEGRITY_FAILED = 0xE80B;
constexpr uint32_t RC_MODE_MISSING = 0xE80C;
constexpr uint32_t RC_AUTHENTICATION_FAILED = 0xE80E;
constexpr uint32_t RC_DIGEST_LENGTH_UNSUPPORTED = 0xE901;
constexpr uint32_t RC_GLOBAL_CONTEXT_MISSING = 0xEF01;
// The toolkit's own: a hu_ call reached a table entry that no provider filled.
constexpr uint32_t RC_PROVIDER_MISSING = 0xEF02;
constexpr uint32_t RC_NO_MEMORY = 0xF001;
constexpr uint32_t RC_SEED_FAILED = 0xF002;
constexpr uint32_t RC_HANDLE_INVALID = 0xF003;
constexpr uint32_t RC_NOT_INVERTIBLE = 0xFB01;
constexpr uint32_t RC_MODULUS_EVEN = 0xFB02;
constexpr uint32_t RC_PRIME_NOT_FOUND = 0xFE01;
constexpr uint32_t RC_SHIFT_ZERO = 0xFE02;
// Every padding or label failure of an RSA decryption.
constexpr uint32_t RC_DECODING_FAILED = 0xF702;

// Key slots and outputs shared by the public-key providers.
constexpr uint32_t RC_PRIVATE_KEY_MISSING = 0xE111;
constexpr uint32_t RC_PRIVATE_KEY_INVALID = 0xE112;
constexpr uint32_t RC_PUBLIC_KEY_MISSING = 0xE115;
constexpr uint32_t RC_PUBLIC_KEY_INVALID = 0xE116;
constexpr uint32_t RC_NOTHING_REQUESTED = 0xE119;
constexpr uint32_t RC_VALUE_OUT_MISSING = 0xE11F;
constexpr uint32_t RC_SHARED_INFO_MISSING = 0xE124;
constexpr uint32_t RC_NO_SQUARE_ROOT = 0xFC01;
// An octet string with more significant bytes than the words it is read into.
constexpr uint32_t RC_VALUE_TOO_LONG = 0xE12A;

#endif
