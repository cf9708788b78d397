// SHA-1, SHA-224, SHA-256, SHA-384 and SHA-512 providers and their compression functions.
#ifndef PAV_CRYPTO_PROVIDER_SHA_H
#define PAV_CRYPTO_PROVIDER_SHA_H

#include "platform/sectk/types.h"

#include <cstddef>

constexpr uint32_t SHA1_CTX_TAG = 0x4001;
constexpr uint32_t SHA224_CTX_TAG = 0x4701;
constexpr uint32_t SHA256_CTX_TAG = 0x4301;
constexpr uint32_t SHA384_CTX_TAG = 0x4401;
constexpr uint32_t SHA512_CTX_TAG = 0x4501;

// Byte size of one hash context object of each family (what an HMAC snapshot copies).
constexpr uint32_t SHA1_CTX_SIZE = 100;
constexpr uint32_t SHA256_CTX_SIZE = 112;
constexpr uint32_t SHA512_CTX_SIZE = 216;

#define PAV_SHA_FAMILIES(X) X(SHA1) X(SHA224) X(SHA256) X(SHA384) X(SHA512)

#define PAV_DECLARE_SHA(NAME)                                                                                  \
    uint32_t husw_##NAME##Begin(uint32_t digestLen, _kc_YieldCtx yield, _kc_Context* ctxOut, _kc_GlobalCtx g); \
    uint32_t husw_##NAME##Hash(_kc_Context ctx, uint32_t length, const uint8_t* data, _kc_GlobalCtx g);        \
    uint32_t husw_##NAME##End(_kc_Context* ctxInOut, uint8_t* digest, _kc_GlobalCtx g);                        \
    uint32_t husw_##NAME##CtxReset(_kc_Context ctx, _kc_GlobalCtx g);                                          \
    uint32_t husw_##NAME##DigestGet(_kc_Context ctx, uint8_t* digest, _kc_GlobalCtx g);                        \
    uint32_t husw_##NAME##CtxDuplicate(_kc_Context ctx, _kc_Context* ctxOut, _kc_GlobalCtx g);                 \
    uint32_t husw_##NAME##Msg(uint32_t digestLen, _kc_YieldCtx yield, uint32_t length, const uint8_t* data,    \
                              uint8_t* digest, _kc_GlobalCtx g);
PAV_SHA_FAMILIES(PAV_DECLARE_SHA)
#undef PAV_DECLARE_SHA

// One 64-byte block (big-endian words) into five state words, updated in place.
void sha1_Compress(const uint8_t* block, uint32_t* state);
// One 64-byte block into eight state words (SHA-224 and SHA-256).
void sha256_Compress(const uint8_t* block, uint32_t* state);
// Consecutive 64-byte blocks, with the processor's SHA instructions when it has them.
void sha1_CompressBlocks(const uint8_t* data, size_t blocks, uint32_t* state);
void sha256_CompressBlocks(const uint8_t* data, size_t blocks, uint32_t* state);
// One 128-byte block into eight 64-bit state words (SHA-384 and SHA-512).
void sha512_Compress(const uint8_t* block, uint64_t* state);

#endif
