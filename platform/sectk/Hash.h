// Hash entry points of the security toolkit: each reaches the family's registered provider table.
#ifndef ZEL_SECTK_HASH_H
#define ZEL_SECTK_HASH_H

#include "platform/sectk/types.h"

#define HU_HASH_FAMILIES(X) X(SHA1, sha1) X(SHA224, sha224) X(SHA256, sha256) X(SHA384, sha384) X(SHA512, sha512)

#define HU_DECLARE_HASH(NAME, field)                                                                         \
    uint32_t hu_##NAME##Begin(uint32_t digestLen, _kc_YieldCtx yield, _kc_Context* ctxOut, _kc_GlobalCtx g); \
    uint32_t hu_##NAME##Hash(_kc_Context ctx, uint32_t length, const uint8_t* data, _kc_GlobalCtx g);        \
    uint32_t hu_##NAME##End(_kc_Context* ctxInOut, uint8_t* digest, _kc_GlobalCtx g);                        \
    uint32_t hu_##NAME##CtxReset(_kc_Context ctx, _kc_GlobalCtx g);                                          \
    uint32_t hu_##NAME##DigestGet(_kc_Context ctx, uint8_t* digest, _kc_GlobalCtx g);                        \
    uint32_t hu_##NAME##CtxDuplicate(_kc_Context ctx, _kc_Context* ctxOut, _kc_GlobalCtx g);                 \
    uint32_t hu_##NAME##Msg(uint32_t digestLen, _kc_YieldCtx yield, uint32_t length, const uint8_t* data,    \
                            uint8_t* digest, _kc_GlobalCtx g);
HU_HASH_FAMILIES(HU_DECLARE_HASH)
#undef HU_DECLARE_HASH

#endif
