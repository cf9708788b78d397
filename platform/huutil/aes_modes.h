// Toolkit mode utilities for 128-bit block ciphers: they hold the chaining state of one cipher
// context and drive a provider's block function over whole messages.
#pragma once
#include "crypto/provider/kc.h"

#include <cstddef>
#include <cstdint>

// One block: key record (provider-defined), 16 bytes in, 16 bytes out.
typedef uint32_t (*hu_BlockFunc)(const void* keyRecord, const unsigned char* in, unsigned char* out);

// Per-context mode state. `param` is the mode word's parameter (bits 8 and up): the counter
// width in bits for CTR (0 means 128), the data-unit length in bytes for XTS.
struct hu_AESModeState {
  uint32_t mode;
  uint32_t param;
  unsigned char iv[16];      // chaining value, feedback register, counter block or XTS unit number
  unsigned char stream[16];  // key stream of the current block (CFB-128, OFB, CTR)
  uint32_t used;             // bytes of `stream` already consumed; 16 when none are left
};

uint32_t hu_UtilAESModeCtxSet(uint32_t modeWord, size_t ivLen, const unsigned char* iv, hu_AESModeState* state,
                              _kc_GlobalCtx g);

typedef uint32_t (*hu_AESModeFunc)(hu_AESModeState* state, hu_BlockFunc block, const void* keyRecord, size_t len,
                                   const unsigned char* in, unsigned char* out, _kc_GlobalCtx g);

uint32_t hu_UtilAESECBEncrypt(hu_AESModeState*, hu_BlockFunc, const void*, size_t, const unsigned char*,
                              unsigned char*, _kc_GlobalCtx);
uint32_t hu_UtilAESECBDecrypt(hu_AESModeState*, hu_BlockFunc, const void*, size_t, const unsigned char*,
                              unsigned char*, _kc_GlobalCtx);
uint32_t hu_UtilAESCBCEncrypt(hu_AESModeState*, hu_BlockFunc, const void*, size_t, const unsigned char*,
                              unsigned char*, _kc_GlobalCtx);
uint32_t hu_UtilAESCBCDecrypt(hu_AESModeState*, hu_BlockFunc, const void*, size_t, const unsigned char*,
                              unsigned char*, _kc_GlobalCtx);
uint32_t hu_UtilAESCFB128Encrypt(hu_AESModeState*, hu_BlockFunc, const void*, size_t, const unsigned char*,
                                 unsigned char*, _kc_GlobalCtx);
uint32_t hu_UtilAESCFB128Decrypt(hu_AESModeState*, hu_BlockFunc, const void*, size_t, const unsigned char*,
                                 unsigned char*, _kc_GlobalCtx);
uint32_t hu_UtilAESOFBEncrypt(hu_AESModeState*, hu_BlockFunc, const void*, size_t, const unsigned char*,
                              unsigned char*, _kc_GlobalCtx);
uint32_t hu_UtilAESCFB8Encrypt(hu_AESModeState*, hu_BlockFunc, const void*, size_t, const unsigned char*,
                               unsigned char*, _kc_GlobalCtx);
uint32_t hu_UtilAESCFB8Decrypt(hu_AESModeState*, hu_BlockFunc, const void*, size_t, const unsigned char*,
                               unsigned char*, _kc_GlobalCtx);
uint32_t hu_UtilAESCTREncrypt(hu_AESModeState*, hu_BlockFunc, const void*, size_t, const unsigned char*,
                              unsigned char*, _kc_GlobalCtx);

// XTS (IEEE 1619): `len` bytes are consecutive data units of `param` bytes (the last may be
// shorter, at least 16, with ciphertext stealing); the tweak number in `iv` (little-endian)
// goes up by one per unit.
uint32_t hu_UtilAESXTSEncrypt(hu_AESModeState* state, hu_BlockFunc block, const void* keyRecord,
                              hu_BlockFunc tweakBlock, const void* tweakKeyRecord, size_t len,
                              const unsigned char* in, unsigned char* out, _kc_GlobalCtx g);
uint32_t hu_UtilAESXTSDecrypt(hu_AESModeState* state, hu_BlockFunc block, const void* keyRecord,
                              hu_BlockFunc tweakBlock, const void* tweakKeyRecord, size_t len,
                              const unsigned char* in, unsigned char* out, _kc_GlobalCtx g);
