// Toolkit mode utilities for 128-bit block ciphers: they hold the chaining state of one cipher
// context and drive a provider's block function over whole messages.
#ifndef ZEL_SECTK_AESMODES_H
#define ZEL_SECTK_AESMODES_H

#include "platform/sectk/types.h"

#include <cstddef>
#include <cstdint>

// One block: key record (provider-defined), 16 bytes in, 16 bytes out.
typedef uint32_t (*hu_BlockFunc)(const void* keyRecord, const uint8_t* in, uint8_t* out);

// Per-context mode state. `param` is the mode word's parameter (bits 8 and up): the counter
// width in bits for CTR (0 means 128), the data-unit length in bytes for XTS.
struct hu_AESModeState {
    uint32_t mode;
    uint32_t param;
    uint8_t iv[16];      // chaining value, feedback register, counter block or XTS unit number
    uint8_t stream[16];  // key stream of the current block (CFB-128, OFB, CTR)
    uint32_t used;       // bytes of `stream` already consumed; 16 when none are left
};

uint32_t hu_UtilAESModeCtxSet(uint32_t modeWord, uint32_t ivLen, const uint8_t* iv, hu_AESModeState* state,
                              _kc_GlobalCtx g);

typedef uint32_t (*hu_AESModeFunc)(hu_AESModeState* state, hu_BlockFunc block, const void* keyRecord, uint32_t len,
                                   const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);

uint32_t hu_UtilAESECBEncrypt(hu_AESModeState*, hu_BlockFunc, const void*, uint32_t, const uint8_t*, uint8_t*,
                              _kc_GlobalCtx);
uint32_t hu_UtilAESECBDecrypt(hu_AESModeState*, hu_BlockFunc, const void*, uint32_t, const uint8_t*, uint8_t*,
                              _kc_GlobalCtx);
uint32_t hu_UtilAESCBCEncrypt(hu_AESModeState*, hu_BlockFunc, const void*, uint32_t, const uint8_t*, uint8_t*,
                              _kc_GlobalCtx);
uint32_t hu_UtilAESCBCDecrypt(hu_AESModeState*, hu_BlockFunc, const void*, uint32_t, const uint8_t*, uint8_t*,
                              _kc_GlobalCtx);
uint32_t hu_UtilAESCFB128Encrypt(hu_AESModeState*, hu_BlockFunc, const void*, uint32_t, const uint8_t*, uint8_t*,
                                 _kc_GlobalCtx);
uint32_t hu_UtilAESCFB128Decrypt(hu_AESModeState*, hu_BlockFunc, const void*, uint32_t, const uint8_t*, uint8_t*,
                                 _kc_GlobalCtx);
uint32_t hu_UtilAESOFBEncrypt(hu_AESModeState*, hu_BlockFunc, const void*, uint32_t, const uint8_t*, uint8_t*,
                              _kc_GlobalCtx);
uint32_t hu_UtilAESCFB8Encrypt(hu_AESModeState*, hu_BlockFunc, const void*, uint32_t, const uint8_t*, uint8_t*,
                               _kc_GlobalCtx);
uint32_t hu_UtilAESCFB8Decrypt(hu_AESModeState*, hu_BlockFunc, const void*, uint32_t, const uint8_t*, uint8_t*,
                               _kc_GlobalCtx);
uint32_t hu_UtilAESCTREncrypt(hu_AESModeState*, hu_BlockFunc, const void*, uint32_t, const uint8_t*, uint8_t*,
                              _kc_GlobalCtx);

// XTS (IEEE 1619): `len` bytes are consecutive data units of `param` bytes (the last may be
// shorter, at least 16, with ciphertext stealing); the tweak number in `iv` (little-endian)
// goes up by one per unit.
uint32_t hu_UtilAESXTSEncrypt(hu_AESModeState* state, hu_BlockFunc block, const void* keyRecord,
                              hu_BlockFunc tweakBlock, const void* tweakKeyRecord, uint32_t len, const uint8_t* in,
                              uint8_t* out, _kc_GlobalCtx g);
uint32_t hu_UtilAESXTSDecrypt(hu_AESModeState* state, hu_BlockFunc block, const void* keyRecord,
                              hu_BlockFunc tweakBlock, const void* tweakKeyRecord, uint32_t len, const uint8_t* in,
                              uint8_t* out, _kc_GlobalCtx g);

#endif
