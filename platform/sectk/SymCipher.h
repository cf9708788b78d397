// AES and generic symmetric-cipher entry points of the security toolkit: each reaches the registered
// AES provider table.
#ifndef ZEL_SECTK_SYMCIPHER_H
#define ZEL_SECTK_SYMCIPHER_H

#include "platform/sectk/types.h"

// Entry types of the AES table, in table order.
typedef uint32_t (*hu_AESCryptFn)(_kc_Context ctx, uint32_t length, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);
typedef uint32_t (*hu_AESEndFn)(_kc_Context* ctxInOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_AESKeyDestroyFn)(_kc_Params params, _kc_Key* keyInOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_AESParamsDestroyFn)(_kc_Params* paramsInOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_AESBeginFn)(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv,
                                  _kc_Context* ctxOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_AESBeginV2Fn)(_kc_Params params, _kc_Key key, uint32_t mode, uint32_t ivLen, const uint8_t* iv,
                                    _kc_Context* ctxOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_AESMsgFn)(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, uint32_t length,
                                const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);
typedef uint32_t (*hu_AESParamsCreateFn)(uint32_t mode, uint32_t blockBits, _kc_RNGCtx rng, _kc_YieldCtx yield,
                                         _kc_Params* paramsOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_AESParamsGetFn)(_kc_Params params, uint32_t* mode, uint32_t* blockBits, _kc_GlobalCtx g);
typedef uint32_t (*hu_AESKeyGenFn)(_kc_Params params, uint32_t keyBits, _kc_Key* keyOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_AESKeySetFn)(_kc_Params params, uint32_t keyBits, const uint8_t* value, _kc_Key* keyOut,
                                   _kc_GlobalCtx g);
typedef uint32_t (*hu_AESKeyGetFn)(_kc_Params params, _kc_Key key, uint32_t* keyLenInOut, uint8_t* value,
                                   _kc_GlobalCtx g);
typedef uint32_t (*hu_AESKeyWrapFn)(_kc_Params params, _kc_Key key, uint32_t inLen, const uint8_t* in,
                                    uint32_t* outLenInOut, uint8_t* out, _kc_GlobalCtx g);
typedef uint32_t (*hu_AESCCMStarAuthFn)(_kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce,
                                        uint32_t aadLen, const uint8_t* aad, uint32_t inLen, const uint8_t* in,
                                        uint32_t tagLen, uint8_t* out, _kc_GlobalCtx g);
typedef uint32_t (*hu_AESCtxResetFn)(uint32_t ivLen, const uint8_t* iv, _kc_Context ctx, _kc_GlobalCtx g);

uint32_t hu_AESParamsCreate(uint32_t mode, uint32_t blockBits, _kc_RNGCtx rng, _kc_YieldCtx yield,
                            _kc_Params* paramsOut, _kc_GlobalCtx g);
uint32_t hu_AESParamsGet(_kc_Params params, uint32_t* mode, uint32_t* blockBits, _kc_GlobalCtx g);
uint32_t hu_AESParamsDestroy(_kc_Params* paramsInOut, _kc_GlobalCtx g);
uint32_t hu_AESKeyGen(_kc_Params params, uint32_t keyBits, _kc_Key* keyOut, _kc_GlobalCtx g);
uint32_t hu_AESEncryptKeyGen(_kc_Params params, uint32_t keyBits, _kc_Key* keyOut, _kc_GlobalCtx g);
uint32_t hu_AESKeySet(_kc_Params params, uint32_t keyBits, const uint8_t* value, _kc_Key* keyOut, _kc_GlobalCtx g);
uint32_t hu_AESEncryptKeySet(_kc_Params params, uint32_t keyBits, const uint8_t* value, _kc_Key* keyOut,
                             _kc_GlobalCtx g);
uint32_t hu_AESDecryptKeySet(_kc_Params params, uint32_t keyBits, const uint8_t* value, _kc_Key* keyOut,
                             _kc_GlobalCtx g);
uint32_t hu_AESKeyGet(_kc_Params params, _kc_Key key, uint32_t* keyLenInOut, uint8_t* value, _kc_GlobalCtx g);
uint32_t hu_AESKeyDestroy(_kc_Params params, _kc_Key* keyInOut, _kc_GlobalCtx g);
uint32_t hu_AESBegin(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, _kc_Context* ctxOut,
                     _kc_GlobalCtx g);
uint32_t hu_AESBeginV2(_kc_Params params, _kc_Key key, uint32_t mode, uint32_t ivLen, const uint8_t* iv,
                       _kc_Context* ctxOut, _kc_GlobalCtx g);
uint32_t hu_AESEncrypt(_kc_Context ctx, uint32_t length, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);
uint32_t hu_AESDecrypt(_kc_Context ctx, uint32_t length, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);
uint32_t hu_AESEnd(_kc_Context* ctxInOut, _kc_GlobalCtx g);
uint32_t hu_AESCtxReset(uint32_t ivLen, const uint8_t* iv, _kc_Context ctx, _kc_GlobalCtx g);
uint32_t hu_AESEncryptMsg(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, uint32_t length,
                          const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);
uint32_t hu_AESDecryptMsg(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, uint32_t length,
                          const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);
uint32_t hu_AESKeyWrap(_kc_Params params, _kc_Key key, uint32_t inLen, const uint8_t* in, uint32_t* outLenInOut,
                       uint8_t* out, _kc_GlobalCtx g);
uint32_t hu_AESKeyUnwrap(_kc_Params params, _kc_Key key, uint32_t inLen, const uint8_t* in, uint32_t* outLenInOut,
                         uint8_t* out, _kc_GlobalCtx g);
uint32_t hu_AESCCMStarAuthEncrypt(_kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce,
                                  uint32_t aadLen, const uint8_t* aad, uint32_t msgLen, const uint8_t* msg,
                                  uint32_t tagLen, uint8_t* out, _kc_GlobalCtx g);
uint32_t hu_AESCCMStarAuthDecrypt(_kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce,
                                  uint32_t aadLen, const uint8_t* aad, uint32_t inLen, const uint8_t* in,
                                  uint32_t tagLen, uint8_t* out, _kc_GlobalCtx g);

// Symmetric-cipher contexts with an explicit mode word; AES is the only block cipher here.
uint32_t hu_SymCipherBeginV2(_kc_Params params, _kc_Key key, uint32_t mode, uint32_t ivLen, const uint8_t* iv,
                             _kc_Context* ctxOut, _kc_GlobalCtx g);
uint32_t hu_SymCipherEncrypt(_kc_Context ctx, uint32_t length, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);
uint32_t hu_SymCipherDecrypt(_kc_Context ctx, uint32_t length, const uint8_t* in, uint8_t* out, _kc_GlobalCtx g);
uint32_t hu_SymCipherEnd(_kc_Context* ctxInOut, _kc_GlobalCtx g);

#endif
