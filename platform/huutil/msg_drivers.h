// Toolkit drivers that run a provider's begin, process and end functions as one call.
#pragma once
#include "crypto/provider/kc.h"

#include <cstddef>
#include <cstdint>

typedef uint32_t (*hu_BlockBeginFunc)(_kc_Params params, _kc_Key key, size_t ivLen, const unsigned char* iv,
                                      _kc_Context* ctx, _kc_GlobalCtx g);
typedef uint32_t (*hu_BlockCryptFunc)(_kc_Context ctx, size_t len, const unsigned char* in, unsigned char* out,
                                      _kc_GlobalCtx g);
typedef uint32_t (*hu_BlockEndFunc)(_kc_Context* ctx, _kc_GlobalCtx g);

// Begin, one encrypt or decrypt call, end; the context is ended also when the middle step fails.
uint32_t hu_UtilBlockMsg(_kc_Params params, _kc_Key key, size_t ivLen, const unsigned char* iv, size_t len,
                         const unsigned char* in, unsigned char* out, hu_BlockBeginFunc begin,
                         hu_BlockCryptFunc crypt, hu_BlockEndFunc end, _kc_GlobalCtx g);

typedef uint32_t (*hu_AuthEncBeginFunc)(_kc_Params params, _kc_Key key, size_t nonceLen, const unsigned char* nonce,
                                        size_t aadLen, size_t payloadLen, size_t tagLen, _kc_Context* ctx,
                                        _kc_GlobalCtx g);
typedef uint32_t (*hu_AuthEncAuthFunc)(_kc_Context ctx, size_t len, const unsigned char* aad, _kc_GlobalCtx g);
typedef uint32_t (*hu_AuthEncCryptFunc)(_kc_Context ctx, size_t len, const unsigned char* in, unsigned char* out,
                                        _kc_GlobalCtx g);
typedef uint32_t (*hu_AuthEncEndFunc)(_kc_Context* ctx, size_t tagLen, unsigned char* tag, _kc_GlobalCtx g);
typedef uint32_t (*hu_AuthEncDecryptEndFunc)(_kc_Context* ctx, size_t tagLen, const unsigned char* tag,
                                             _kc_GlobalCtx g);

struct hu_AuthEncFuncs {
  hu_AuthEncBeginFunc begin;
  hu_AuthEncAuthFunc authenticate;
  hu_AuthEncCryptFunc crypt;
  hu_AuthEncEndFunc encryptEnd;
  hu_AuthEncDecryptEndFunc decryptEnd;
};

// One-shot authenticated encryption: begin, associated data, payload into `out`, tag into `tag`.
uint32_t hu_UtilAuthEncEncryptMsg(_kc_Params params, _kc_Key key, size_t nonceLen, const unsigned char* nonce,
                                  size_t aadLen, const unsigned char* aad, size_t msgLen, const unsigned char* msg,
                                  size_t tagLen, unsigned char* tag, unsigned char* out, const hu_AuthEncFuncs* funcs,
                                  _kc_GlobalCtx g);
// One-shot authenticated decryption; on any failure the released plaintext in `out` is cleared.
uint32_t hu_UtilAuthEncDecryptMsg(_kc_Params params, _kc_Key key, size_t nonceLen, const unsigned char* nonce,
                                  size_t aadLen, const unsigned char* aad, size_t msgLen, const unsigned char* msg,
                                  size_t tagLen, const unsigned char* tag, unsigned char* out,
                                  const hu_AuthEncFuncs* funcs, _kc_GlobalCtx g);
