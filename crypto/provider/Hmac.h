// HMAC (RFC 2104) over any hash family whose operations the context carries.
#ifndef PAV_CRYPTO_PROVIDER_HMAC_H
#define PAV_CRYPTO_PROVIDER_HMAC_H

#include "platform/sectk/types.h"

constexpr uint32_t HMAC_CTX_TAG = 0x4A01;
constexpr uint32_t HMAC_KEY_BLOCK_SIZE = 128;

// Created zero-filled by the caller, which sets the tag, the sizes and the operations.
struct hmac_Ctx {
    uint32_t tag;
    _kc_Context inner;       // hash of (key XOR ipad) and the message
    _kc_Context outer;       // hash of (key XOR opad)
    uint8_t* innerSnapshot;  // the inner hash context right after keying
    uint8_t* outerSnapshot;  // the outer hash context right after keying
    uint32_t ctxSize;        // bytes of one hash context object
    uint32_t digestLen;
    uint32_t blockLen;
    uint8_t keyBlock[HMAC_KEY_BLOCK_SIZE];
    hu_HashBeginFn begin;
    hu_HashHashFn hash;
    hu_HashEndFn end;
    hu_HashCtxResetFn reset;
    hu_HashDigestGetFn digestGet;
};

uint32_t hmac_Init(uint32_t keyLen, const uint8_t* key, _kc_YieldCtx yield, hmac_Ctx* ctx, _kc_GlobalCtx globalCtx);
uint32_t hmac_Update(hmac_Ctx* ctx, uint32_t length, const uint8_t* data, _kc_GlobalCtx globalCtx);
// Writes the first outLen bytes (at most the digest length) of the MAC of the data so far.
uint32_t hmac_Final(hmac_Ctx* ctx, uint32_t outLen, uint8_t* out, _kc_GlobalCtx globalCtx);
// hmac_Final, then releases the snapshots and both hash contexts.
uint32_t hmac_Release(hmac_Ctx* ctx, uint32_t outLen, uint8_t* out, _kc_GlobalCtx globalCtx);

#endif
