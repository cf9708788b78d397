#include "platform/sectk/Hash.h"

#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/resultCodes.h"

// Each entry point hands its arguments unchanged to the registered entry and returns its result.
#define HU_DISPATCH(field, entry, ...)               \
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;        \
    if (!g->field.entry) return RC_PROVIDER_MISSING; \
    return g->field.entry(__VA_ARGS__, g);

#define HU_DEFINE_HASH(NAME, field)                                                                                    \
    uint32_t hu_##NAME##Begin(uint32_t digestLen, _kc_YieldCtx yield, _kc_Context* ctxOut,                             \
                              _kc_GlobalCtx g){HU_DISPATCH(                                                            \
        field, begin, digestLen, yield, ctxOut)} uint32_t hu_##NAME##Hash(_kc_Context ctx, uint32_t length,            \
                                                                          const uint8_t* data, _kc_GlobalCtx g){       \
        HU_DISPATCH(field, hash, ctx, length, data)} uint32_t hu_##NAME##End(_kc_Context* ctxInOut, uint8_t* digest,   \
                                                                             _kc_GlobalCtx g){                         \
        HU_DISPATCH(field, end, ctxInOut, digest)} uint32_t hu_##NAME##CtxReset(_kc_Context ctx, _kc_GlobalCtx g){     \
        HU_DISPATCH(field, ctxReset, ctx)} uint32_t hu_##NAME##DigestGet(_kc_Context ctx, uint8_t* digest,             \
                                                                         _kc_GlobalCtx g){HU_DISPATCH(                 \
        field, digestGet, ctx, digest)} uint32_t hu_##NAME##CtxDuplicate(_kc_Context ctx, _kc_Context* ctxOut,         \
                                                                         _kc_GlobalCtx g){                             \
        HU_DISPATCH(field, ctxDuplicate, ctx, ctxOut)} uint32_t hu_##NAME##Msg(uint32_t digestLen, _kc_YieldCtx yield, \
                                                                               uint32_t length, const uint8_t* data,   \
                                                                               uint8_t* digest, _kc_GlobalCtx g) {     \
        HU_DISPATCH(field, msg, digestLen, yield, length, data, digest)                                                \
    }
HU_HASH_FAMILIES(HU_DEFINE_HASH)
