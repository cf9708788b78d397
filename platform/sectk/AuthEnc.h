// Authenticated-encryption entry points of the security toolkit: the algorithm identifier picks the
// registered CCM or CCM* provider table.
#ifndef ZEL_SECTK_AUTHENC_H
#define ZEL_SECTK_AUTHENC_H

#include "platform/sectk/types.h"

constexpr uint32_t HU_AUTHENC_CCM = 1;
constexpr uint32_t HU_AUTHENC_CCM_STAR = 2;

// Entry types of the CCM and CCM* tables, in table order.
typedef uint32_t (*hu_AuthEncKeySetFn)(_kc_Params params, _kc_Key aesKey, _kc_Key* keyOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_AuthEncKeyDestroyFn)(_kc_Key* keyInOut, _kc_GlobalCtx g);
typedef uint32_t (*hu_AuthEncBeginFn)(_kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce,
                                      uint32_t aadLen, uint32_t payloadLen, uint32_t tagLen, _kc_Context* ctxOut,
                                      _kc_GlobalCtx g);
typedef uint32_t (*hu_AuthEncAuthenticateFn)(_kc_Context ctx, uint32_t length, const uint8_t* aad, _kc_GlobalCtx g);
typedef uint32_t (*hu_AuthEncCryptFn)(_kc_Context ctx, uint32_t length, const uint8_t* in, uint8_t* out,
                                      _kc_GlobalCtx g);
typedef uint32_t (*hu_AuthEncEncryptEndFn)(_kc_Context* ctxInOut, uint32_t tagLen, uint8_t* tag, _kc_GlobalCtx g);
typedef uint32_t (*hu_AuthEncDecryptEndFn)(_kc_Context* ctxInOut, uint32_t tagLen, const uint8_t* tag, _kc_GlobalCtx g);
typedef uint32_t (*hu_AuthEncEncryptMsgFn)(_kc_Params params, uint32_t algorithm, _kc_Key key, uint32_t nonceLen,
                                           const uint8_t* nonce, uint32_t aadLen, const uint8_t* aad, uint32_t msgLen,
                                           const uint8_t* msg, uint32_t tagLen, uint8_t* tag, uint8_t* out,
                                           _kc_GlobalCtx g);
typedef uint32_t (*hu_AuthEncDecryptMsgFn)(_kc_Params params, uint32_t algorithm, _kc_Key key, uint32_t nonceLen,
                                           const uint8_t* nonce, uint32_t aadLen, const uint8_t* aad, uint32_t msgLen,
                                           const uint8_t* msg, uint32_t tagLen, const uint8_t* tag, uint8_t* out,
                                           _kc_GlobalCtx g);

uint32_t hu_AuthEncKeySet(_kc_Params params, uint32_t algorithm, _kc_Key aesKey, _kc_Key* keyOut, _kc_GlobalCtx g);
uint32_t hu_AuthEncKeyDestroy(uint32_t algorithm, _kc_Key* keyInOut, _kc_GlobalCtx g);
uint32_t hu_AuthEncBegin(uint32_t algorithm, _kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce,
                         uint32_t aadLen, uint32_t payloadLen, uint32_t tagLen, _kc_Context* ctxOut, _kc_GlobalCtx g);
uint32_t hu_AuthEncAuthenticate(uint32_t algorithm, _kc_Context ctx, uint32_t length, const uint8_t* aad,
                                _kc_GlobalCtx g);
uint32_t hu_AuthEncEncrypt(uint32_t algorithm, _kc_Context ctx, uint32_t length, const uint8_t* in, uint8_t* out,
                           _kc_GlobalCtx g);
uint32_t hu_AuthEncDecrypt(uint32_t algorithm, _kc_Context ctx, uint32_t length, const uint8_t* in, uint8_t* out,
                           _kc_GlobalCtx g);
uint32_t hu_AuthEncEncryptEnd(uint32_t algorithm, _kc_Context* ctxInOut, uint32_t tagLen, uint8_t* tag,
                              _kc_GlobalCtx g);
uint32_t hu_AuthEncDecryptEnd(uint32_t algorithm, _kc_Context* ctxInOut, uint32_t tagLen, const uint8_t* tag,
                              _kc_GlobalCtx g);
uint32_t hu_AuthEncEncryptMsg(_kc_Params params, uint32_t algorithm, _kc_Key key, uint32_t nonceLen,
                              const uint8_t* nonce, uint32_t aadLen, const uint8_t* aad, uint32_t msgLen,
                              const uint8_t* msg, uint32_t tagLen, uint8_t* tag, uint8_t* out, _kc_GlobalCtx g);
uint32_t hu_AuthEncDecryptMsg(_kc_Params params, uint32_t algorithm, _kc_Key key, uint32_t nonceLen,
                              const uint8_t* nonce, uint32_t aadLen, const uint8_t* aad, uint32_t msgLen,
                              const uint8_t* msg, uint32_t tagLen, const uint8_t* tag, uint8_t* out, _kc_GlobalCtx g);

#endif
