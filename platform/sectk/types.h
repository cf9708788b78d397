// Handle types and the provider function types of the security toolkit.
#ifndef ZEL_SECTK_TYPES_H
#define ZEL_SECTK_TYPES_H

#include <cstddef>
#include <cstdint>

struct kc_GlobalCtxS;
struct kc_RNGCtxS;
struct kc_YieldCtxS;
struct kc_ParamsS;
struct kc_KeyS;
struct kc_PrivateKeyS;
struct kc_PublicKeyS;
struct kc_ContextS;

typedef kc_GlobalCtxS* _kc_GlobalCtx;
typedef kc_RNGCtxS* _kc_RNGCtx;
typedef kc_YieldCtxS* _kc_YieldCtx;
typedef kc_ParamsS* _kc_Params;
typedef kc_KeyS* _kc_Key;
typedef kc_PrivateKeyS* _kc_PrivateKey;
typedef kc_PublicKeyS* _kc_PublicKey;
typedef kc_ContextS* _kc_Context;

// Yield context: called back during long computations.
struct kc_YieldCtxS {
    uint32_t tag;  // 0xE000
    void* arg;
    void (*callback)(void* arg);
};
constexpr uint32_t KC_YIELD_TAG = 0xE000;

// Version word of every provider table.
constexpr uint32_t HU_TABLE_VERSION = 0xB001;

// Hash family: the order of a provider's hash table.
typedef uint32_t (*hu_HashBeginFn)(uint32_t digestLen, _kc_YieldCtx yield, _kc_Context* ctxOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_HashHashFn)(_kc_Context ctx, uint32_t length, const uint8_t* data, _kc_GlobalCtx g);
typedef uint32_t (*hu_HashEndFn)(_kc_Context* ctxInOut, uint8_t* digest, _kc_GlobalCtx g);
typedef uint32_t (*hu_HashCtxResetFn)(_kc_Context ctx, _kc_GlobalCtx g);
typedef uint32_t (*hu_HashDigestGetFn)(_kc_Context ctx, uint8_t* digest, _kc_GlobalCtx g);
typedef uint32_t (*hu_HashCtxDuplicateFn)(_kc_Context ctx, _kc_Context* ctxOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_HashMsgFn)(uint32_t digestLen, _kc_YieldCtx yield, uint32_t length, const uint8_t* data,
                                 uint8_t* digest, _kc_GlobalCtx g);
typedef uint32_t (*hu_HashBeginNativeGetFn)(hu_HashBeginFn* beginOut, _kc_GlobalCtx g);

// Random generator.
typedef uint32_t (*hu_RngInputFn)(void* arg, uint32_t length, uint8_t* input, _kc_GlobalCtx g);
typedef uint32_t (*hu_RngCreateFn)(uint32_t seedLen, const uint8_t* seed, hu_RngInputFn callback, void* callbackArg,
                                   void* extra, _kc_RNGCtx* rngOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_RngDestroyFn)(_kc_RNGCtx* rngInOut, _kc_GlobalCtx g);

// Entries of the generator object through which the toolkit reaches the generator's state.
typedef uint32_t (*hu_RngStateDestroyFn)(void** stateInOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_RngGetBytesFn)(void* state, uint32_t addLen, const uint8_t* addInput, uint32_t outLen,
                                     uint8_t* out, _kc_GlobalCtx g);
typedef uint32_t (*hu_RngReseedFn)(void* state, uint32_t length, const uint8_t* input, _kc_GlobalCtx g);

// Entries whose argument lists belong to providers that fill them in; the toolkit only stores them.
typedef void (*hu_ProvFn)();

#endif
