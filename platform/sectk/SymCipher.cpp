#include "platform/sectk/SymCipher.h"

#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/resultCodes.h"

// Each entry point hands its arguments unchanged to the registered AES entry and returns its result.
#define HU_AES_DISPATCH(table, entry, type, ...)     \
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;        \
    if (!g->table.entry) return RC_PROVIDER_MISSING; \
    return reinterpret_cast<type>(g->table.entry)(__VA_ARGS__, g);

uint32_t hu_AESParamsCreate(uint32_t mode, uint32_t blockBits, _kc_RNGCtx rng, _kc_YieldCtx yield,
                            _kc_Params* paramsOut, _kc_GlobalCtx g){
    HU_AES_DISPATCH(aes, paramsCreate, hu_AESParamsCreateFn, mode, blockBits, rng, yield, paramsOut)}

uint32_t hu_AESParamsGet(_kc_Params params, uint32_t* mode, uint32_t* blockBits,
                         _kc_GlobalCtx g){HU_AES_DISPATCH(aes, paramsGet, hu_AESParamsGetFn, params, mode, blockBits)}

uint32_t hu_AESParamsDestroy(_kc_Params* paramsInOut,
                             _kc_GlobalCtx g){HU_AES_DISPATCH(aes, paramsDestroy, hu_AESParamsDestroyFn, paramsInOut)}

uint32_t hu_AESKeyGen(_kc_Params params, uint32_t keyBits, _kc_Key* keyOut,
                      _kc_GlobalCtx g){HU_AES_DISPATCH(aes, keyGen, hu_AESKeyGenFn, params, keyBits, keyOut)}

uint32_t hu_AESEncryptKeyGen(_kc_Params params, uint32_t keyBits, _kc_Key* keyOut, _kc_GlobalCtx g){
    HU_AES_DISPATCH(aes, encryptKeyGen, hu_AESKeyGenFn, params, keyBits, keyOut)}

uint32_t hu_AESKeySet(_kc_Params params, uint32_t keyBits, const uint8_t* value, _kc_Key* keyOut,
                      _kc_GlobalCtx g){HU_AES_DISPATCH(aes, keySet, hu_AESKeySetFn, params, keyBits, value, keyOut)}

uint32_t
    hu_AESEncryptKeySet(_kc_Params params, uint32_t keyBits, const uint8_t* value, _kc_Key* keyOut, _kc_GlobalCtx g){
        HU_AES_DISPATCH(aes, encryptKeySet, hu_AESKeySetFn, params, keyBits, value, keyOut)}

uint32_t
    hu_AESDecryptKeySet(_kc_Params params, uint32_t keyBits, const uint8_t* value, _kc_Key* keyOut, _kc_GlobalCtx g){
        HU_AES_DISPATCH(aes, decryptKeySet, hu_AESKeySetFn, params, keyBits, value, keyOut)}

uint32_t hu_AESKeyGet(_kc_Params params, _kc_Key key, uint32_t* keyLenInOut, uint8_t* value,
                      _kc_GlobalCtx g){HU_AES_DISPATCH(aes, keyGet, hu_AESKeyGetFn, params, key, keyLenInOut, value)}

uint32_t hu_AESKeyDestroy(_kc_Params params, _kc_Key* keyInOut,
                          _kc_GlobalCtx g){HU_AES_DISPATCH(aes, keyDestroy, hu_AESKeyDestroyFn, params, keyInOut)}

uint32_t hu_AESBegin(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, _kc_Context* ctxOut,
                     _kc_GlobalCtx g){HU_AES_DISPATCH(aes, begin, hu_AESBeginFn, params, key, ivLen, iv, ctxOut)}

uint32_t
    hu_AESBeginV2(_kc_Params params, _kc_Key key, uint32_t mode, uint32_t ivLen, const uint8_t* iv, _kc_Context* ctxOut,
                  _kc_GlobalCtx g){HU_AES_DISPATCH(aes, beginV2, hu_AESBeginV2Fn, params, key, mode, ivLen, iv, ctxOut)}

uint32_t hu_AESEncrypt(_kc_Context ctx, uint32_t length, const uint8_t* in, uint8_t* out,
                       _kc_GlobalCtx g){HU_AES_DISPATCH(aes, encrypt, hu_AESCryptFn, ctx, length, in, out)}

uint32_t hu_AESDecrypt(_kc_Context ctx, uint32_t length, const uint8_t* in, uint8_t* out,
                       _kc_GlobalCtx g){HU_AES_DISPATCH(aes, decrypt, hu_AESCryptFn, ctx, length, in, out)}

uint32_t hu_AESEnd(_kc_Context* ctxInOut, _kc_GlobalCtx g){HU_AES_DISPATCH(aes, end, hu_AESEndFn, ctxInOut)}

uint32_t hu_AESCtxReset(uint32_t ivLen, const uint8_t* iv, _kc_Context ctx,
                        _kc_GlobalCtx g){HU_AES_DISPATCH(aesCtxReset, ctxReset, hu_AESCtxResetFn, ivLen, iv, ctx)}

uint32_t hu_AESEncryptMsg(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, uint32_t length,
                          const uint8_t* in, uint8_t* out, _kc_GlobalCtx g){
    HU_AES_DISPATCH(aes, encryptMsg, hu_AESMsgFn, params, key, ivLen, iv, length, in, out)}

uint32_t hu_AESDecryptMsg(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, uint32_t length,
                          const uint8_t* in, uint8_t* out, _kc_GlobalCtx g){
    HU_AES_DISPATCH(aes, decryptMsg, hu_AESMsgFn, params, key, ivLen, iv, length, in, out)}

uint32_t hu_AESKeyWrap(_kc_Params params, _kc_Key key, uint32_t inLen, const uint8_t* in, uint32_t* outLenInOut,
                       uint8_t* out, _kc_GlobalCtx g){
    HU_AES_DISPATCH(aes, keyWrap, hu_AESKeyWrapFn, params, key, inLen, in, outLenInOut, out)}

uint32_t hu_AESKeyUnwrap(_kc_Params params, _kc_Key key, uint32_t inLen, const uint8_t* in, uint32_t* outLenInOut,
                         uint8_t* out, _kc_GlobalCtx g){
    HU_AES_DISPATCH(aes, keyUnwrap, hu_AESKeyWrapFn, params, key, inLen, in, outLenInOut, out)}

uint32_t
    hu_AESCCMStarAuthEncrypt(_kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce, uint32_t aadLen,
                             const uint8_t* aad, uint32_t msgLen, const uint8_t* msg, uint32_t tagLen, uint8_t* out,
                             _kc_GlobalCtx g){HU_AES_DISPATCH(aes, ccmStarAuthEncrypt, hu_AESCCMStarAuthFn, params, key,
                                                              nonceLen, nonce, aadLen, aad, msgLen, msg, tagLen, out)}

uint32_t
    hu_AESCCMStarAuthDecrypt(_kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce, uint32_t aadLen,
                             const uint8_t* aad, uint32_t inLen, const uint8_t* in, uint32_t tagLen, uint8_t* out,
                             _kc_GlobalCtx g){HU_AES_DISPATCH(aes, ccmStarAuthDecrypt, hu_AESCCMStarAuthFn, params, key,
                                                              nonceLen, nonce, aadLen, aad, inLen, in, tagLen, out)}

uint32_t hu_SymCipherBeginV2(_kc_Params params, _kc_Key key, uint32_t mode, uint32_t ivLen, const uint8_t* iv,
                             _kc_Context* ctxOut, _kc_GlobalCtx g) {
    return hu_AESBeginV2(params, key, mode, ivLen, iv, ctxOut, g);
}

uint32_t hu_SymCipherEncrypt(_kc_Context ctx, uint32_t length, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g) {
    return hu_AESEncrypt(ctx, length, in, out, g);
}

uint32_t hu_SymCipherDecrypt(_kc_Context ctx, uint32_t length, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g) {
    return hu_AESDecrypt(ctx, length, in, out, g);
}

uint32_t hu_SymCipherEnd(_kc_Context* ctxInOut, _kc_GlobalCtx g) { return hu_AESEnd(ctxInOut, g); }
