// Toolkit drivers that run a provider's begin, process and end functions as one call.
#ifndef ZEL_SECTK_MSGDRIVERS_H
#define ZEL_SECTK_MSGDRIVERS_H

#include "platform/sectk/AuthEnc.h"
#include "platform/sectk/SymCipher.h"
#include "platform/sectk/types.h"

// Begin, one encrypt or decrypt call, end; the context is ended also when the middle step fails.
uint32_t hu_UtilBlockMsg(_kc_Params params, _kc_Key key, uint32_t ivLen, const uint8_t* iv, uint32_t length,
                         const uint8_t* in, uint8_t* out, hu_AESBeginFn begin, hu_AESCryptFn crypt, hu_AESEndFn end,
                         _kc_GlobalCtx g);

// A provider's authenticated-encryption functions; `crypt` encrypts or decrypts.
struct hu_AuthEncFuncs {
    hu_AuthEncBeginFn begin;
    hu_AuthEncAuthenticateFn authenticate;
    hu_AuthEncCryptFn crypt;
    hu_AuthEncEncryptEndFn encryptEnd;
    hu_AuthEncDecryptEndFn decryptEnd;
};

// One-shot authenticated encryption: begin, associated data, payload into `out`, tag into `tag`.
uint32_t hu_UtilAuthEncEncryptMsg(_kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce,
                                  uint32_t aadLen, const uint8_t* aad, uint32_t msgLen, const uint8_t* msg,
                                  uint32_t tagLen, uint8_t* tag, uint8_t* out, const hu_AuthEncFuncs* funcs,
                                  _kc_GlobalCtx g);
// One-shot authenticated decryption; on any failure the plaintext written to `out` is cleared.
uint32_t hu_UtilAuthEncDecryptMsg(_kc_Params params, _kc_Key key, uint32_t nonceLen, const uint8_t* nonce,
                                  uint32_t aadLen, const uint8_t* aad, uint32_t msgLen, const uint8_t* msg,
                                  uint32_t tagLen, const uint8_t* tag, uint8_t* out, const hu_AuthEncFuncs* funcs,
                                  _kc_GlobalCtx g);

#endif
